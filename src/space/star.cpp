/*
 * Simulates stars that attract and swallow each other. OnStart fixes the size, then the density
 * that follows from it and the random shove directions. OnPhysicsStep needs both a started game
 * and IsStarEnabled before it shoves this star and pulls its neighbours, while OnContact merges
 * without asking for either. A star only draws others towards itself, so mutual attraction comes
 * from both stars running the same step.
 */
#include "space/star.h"

#include <cmath>

#include "core/game_managrer.h"
#include "core/hub.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace {
// The exponent of the merged size as the game has it: the float 0.333, not a third.
constexpr double kMergeExponent = static_cast<double>(0.333f);
}  // namespace

void Star::Describe(Fields& f) {
  f.Field("IsRandomSize", IsRandomSize);
  f.Field("IsRandomMass", IsRandomMass);
  f.Field("IsRandomInitialForceTorque", IsRandomInitialForceTorque);
  f.Field("MaxProcessingUnit", MaxProcessingUnit);
  f.Field("InitialForceFactor", InitialForceFactor);
  f.Field("LowestRandomSize", LowestRandomSize);
  f.Field("Size", Size);
  f.Field("AttractionRadius", AttractionRadius);
  f.Field("ForceFactor", ForceFactor);
  f.Field("density", density);
  f.Field("EnableDistance", EnableDistance);
  f.Field("IsStarEnabled", IsStarEnabled);
  f.Field("volume", volume);
  f.Field("selfrb", selfrb);
  f.Field("HaveInitiateForceTorque", HaveInitiateForceTorque);
  f.Field("timer", timer);
  f.Field("gameManager", gameManager);
  f.Field("playerTransform", playerTransform);
  f.Field("initialForce", initialForce);
  f.Field("initialTorque", initialTorque);
  f.Method("InitiateStar", &Star::InitiateStar);
}

void Star::OnStart() {
  SceneObject* player = SceneObject::Find("Player");
  playerTransform = player ? &player->transform : nullptr;
  gameManager = Hub::OnGameManager<GameManagrer>();
  InitiateStar();
  selfrb = GetComponent<RigidBody>();
  // Must follow InitiateStar: the volume is read from the scale set there.
  volume = GetVolume();
  // Without a mass or a size the density, and so any merge, means nothing.
  if (!selfrb || !(selfrb->Mass() > 0) || !(volume > 0)) {
    Log::Error("Star: " + gameObject->Path() + " needs a rigid body with a mass above 0 and a size above 0; it is disabled");
    SetEnabled(false);
    return;
  }
  density = GetDensity();
  // Drawn once, so the shove keeps one direction for as long as it lasts; no component is
  // negative.
  initialForce = Vector3(Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f));
  initialTorque = Vector3(Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f));
}

void Star::InitiateStar() {
  const float s = IsRandomSize ? Random::Range(LowestRandomSize, Size) : Size;
  transform->SetLocalScale(Vector3(s, s, s));
}

float Star::GetVolume() const {
  const double side = transform->LocalScale().x;
  return static_cast<float>(side * side * side);
}

// A mass of 500 at scale 10 gives 500 ÷ 1000 = 0.5; a missing body counts as mass 0.
float Star::GetDensity() {
  density = (selfrb ? selfrb->Mass() : 0) / GetVolume();
  return density;
}

void Star::OnPhysicsStep() {
  if (!selfrb) return;
  if (gameManager && gameManager->IsGameStarted && IsStarEnabled) {
    const float mass = selfrb->Mass();
    // The shove is repeated in each step until the timer has dropped below 0, and the flag then
    // ends it for good.
    if (!HaveInitiateForceTorque) {
      if (IsRandomInitialForceTorque) {
        selfrb->AddForce(initialForce * InitialForceFactor * 10 * mass, ForceMode::Force);
        selfrb->AddTorque(initialTorque * InitialForceFactor * mass, ForceMode::Force);
        Log::Info("add force!");
      }
      if (timer >= 0) timer -= Time::DeltaTime();
      else HaveInitiateForceTorque = true;
    }

    const Vector3 here = transform->Position();
    int examined = 0;
    for (Collider* c : Physics::OverlapSphere(here, AttractionRadius)) {
      SceneObject* other = c->gameObject;
      RigidBody* otherRb = other->GetComponent<RigidBody>();
      if (otherRb && other != gameObject && other->GetComponent<Star>()) {
        const Vector3 towardsThis = (here - other->transform.Position()).Normalized();
        // The other star's mass cancels out of its acceleration, which is ForceFactor × this
        // star's mass: 3 for a mass of 3 at factor 1.
        otherRb->AddForce(towardsThis * ForceFactor * otherRb->Mass() * mass, ForceMode::Force);
      }
      // Every collider counts towards the bound, and the first is always examined.
      if (++examined >= MaxProcessingUnit) break;
    }
  }
  // Tested after the attraction, so a star enabled here begins to act in the next step. Nothing in
  // this class disables it again when the player moves away.
  if (!IsStarEnabled && playerTransform &&
      std::fabs(playerTransform->Position().z - transform->Position().z) < EnableDistance) {
    IsStarEnabled = true;
  }
}

void Star::OnContact(const Contact& contact) {
  if (!contact.gameObject || !selfrb) return;
  Star* other = contact.gameObject->GetComponent<Star>();
  if (!other) return;
  // A star already swallowed (in this step, going at its end) neither swallows nor is swallowed
  // again: its mass counts once.
  if (swallowed_ || other->swallowed_) return;
  RigidBody* otherRb = contact.gameObject->GetComponent<RigidBody>();
  const float otherMass = otherRb ? otherRb->Mass() : 0;
  // The lighter star removes itself but leaves swallowed_ unset, so the heavier one's own
  // OnContact can still take its mass if it runs second. With equal masses, the star whose
  // callback runs first swallows the other.
  if (selfrb->Mass() < otherMass) {
    SetEnabled(false);
    Destroy(gameObject);
    return;
  }
  selfrb->SetMass(selfrb->Mass() + otherMass);
  // Uses the mass already summed: 400 + 600 at density 1 gives 1000 to the power 0.333, a side of
  // about 9.98.
  const float s = static_cast<float>(std::pow(static_cast<double>(selfrb->Mass()) / density, kMergeExponent));
  transform->SetLocalScale(Vector3(s, s, s));
  other->swallowed_ = true;
  Destroy(contact.gameObject);
}
