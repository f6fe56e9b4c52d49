#pragma once
// Fires a bullet with a push in a given direction (the mouse-look sandbox's gun).
#include "platform/core/core.h"

class M_Shooting : public Component {
 public:
  Ref<SceneObject> Bullet;  // template
  float ShootingForce = 0;

  // A bullet copied at `position`, pushed along `direction` × ShootingForce.
  void Shoot(Vector3 position, Vector3 direction);

  void Describe(Fields& f) override;
};
