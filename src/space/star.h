#pragma once
// A gravity star: sized at random on its first frame, enabled once the player is within
// EnableDistance along z, then (after the level has started) shoved and spun for `timer` seconds
// and pulling the other stars among the first MaxProcessingUnit colliders around it with a force
// of ForceFactor × both masses, whatever the distance. Touching stars merge: the heavier takes the
// other's mass and grows at its own density.
#include "platform/core/core.h"

class GameManagrer;
class RigidBody;

class Star : public Component {
 public:
  bool IsRandomSize = true;
  bool IsRandomMass = true;
  bool IsRandomInitialForceTorque = true;
  int MaxProcessingUnit = 5;  // colliders of the attraction query examined per step
  float InitialForceFactor = 10000;
  float LowestRandomSize = 5;
  float Size = 30;
  float AttractionRadius = 2000;
  float ForceFactor = 1;
  float density = 1;
  float EnableDistance = 200;
  bool IsStarEnabled = false;
  float volume = 0;
  Ref<RigidBody> selfrb;
  bool HaveInitiateForceTorque = false;
  float timer = 2;  // duration of the initial shove
  Ref<GameManagrer> gameManager;
  Ref<Transform> playerTransform;
  Vector3 initialForce;
  Vector3 initialTorque;

  // Sets the local scale to a random or the fixed size.
  void InitiateStar();
  // The cube of the local scale along x.
  float GetVolume() const;
  // Mass over volume; stored in `density`.
  float GetDensity();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnContact(const Contact& contact) override;

 private:
  bool swallowed_ = false;  // another star has taken this one's mass
};
