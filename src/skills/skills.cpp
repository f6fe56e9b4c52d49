/*
 * Holds one buff at a time and starts the matching skill component on command. SetState is the
 * single way in for both pick-ups and ending skills, and `ReleasingSkill` is the lock between
 * them. A pick-up sets the lock, and it stays set while the buff waits and while the skill runs.
 * The ending skill clears it and then calls SetState with "normal". OnUpdate merely enables the
 * component; the skill runs and ends itself.
 */
#include "skills/skills.h"

#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/math/strings.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_movement.h"
#include "skills/arrival_effect.h"
#include "skills/clone.h"
#include "skills/jumping.h"
#include "skills/shooting.h"
#include "skills/spinning.h"

void Skills::States::Describe(Fields& f) {
  f.Field("normal_cube", normal_cube);
  f.Field("spinning_cube", spinning_cube);
  f.Field("jumping_cube", jumping_cube);
  f.Field("shooting_cube", shooting_cube);
  f.Field("nonGravity_cube", nonGravity_cube);
}

void Skills::Describe(Fields& f) {
  f.Field("NormalMaterial", NormalMaterial);
  f.Field("SpinningMaterial", SpinningMaterial);
  f.Field("JumpingMaterial", JumpingMaterial);
  f.Field("ShootingMaterial", ShootingMaterial);
  f.Field("NonGravityMaterial", NonGravityMaterial);
  ReleaseSkillTouch::Describe(f);
  f.Field("states", states);
  f.Field("CurrentState", CurrentState);
  f.Field("SkillReleasingKey", SkillReleasingKey);
  f.Field("ReleasingSkill", ReleasingSkill);
  f.Field("PlayPlayerInitEffect", PlayPlayerInitEffect);
  f.Field("meshRenderer", meshRenderer);
  f.Field("IsPhone", IsPhone);
  f.Method("SetState", &Skills::SetState);
  f.Method("StartMatAnim", &Skills::StartMatAnim);
}

void Skills::OnStart() {
  // Lower-cased because the key names passed to Input are written in lower case, as with "j".
  SkillReleasingKey = ToLower(PrefKeys::SkillKey.Get("j"));
  meshRenderer = GetComponent<MeshRenderer>();
  if (GameManagrer* gm = Hub::GameManager()) IsPhone = gm->IsPhone;
  states = {"normal", "Buff_Spinning", "Buff_Jumping", "Buff_Shooting", "Buff_NonGravity"};
  CurrentState = states.normal_cube;
  if (PlayPlayerInitEffect) {
    StartMatAnim();
    return;
  }
  Transform* clone = transform->Find("Clone");
  if (Clone* c = clone ? clone->Owner()->GetComponent<Clone>() : nullptr) c->AppearClone();
  else Log::Warning("Skills: no Clone under " + gameObject->Path());
  // The clone is shown in the body's place. ArrivalEffect on the body also waits for as long as
  // this renderer is off.
  if (meshRenderer) meshRenderer->SetEnabled(false);
}

void Skills::OnUpdate() {
  if (!Input::GetKeyDown(SkillReleasingKey) && !PadSouthPressed() && !TouchReleaseSkill()) return;
  // Skills start only while the player body runs under its own controller.
  PlayerMovement* movement = FindObjectOfType<PlayerMovement>();
  if (!movement || !movement->Enabled()) return;
  Component* skill = nullptr;
  // "normal" and "Buff_NonGravity" match no branch, so a release in those states does nothing.
  if (CurrentState == states.spinning_cube) skill = GetComponent<Spinning>();
  else if (CurrentState == states.jumping_cube) skill = GetComponent<Jumping>();
  else if (CurrentState == states.shooting_cube) skill = GetComponent<Shooting>();
  if (skill) skill->SetEnabled(true);
}

// Taking "Buff_Jumping" raises the lock and keeps it, so a second pick-up is refused with a
// warning. For "normal" the lock is raised here too, but FindBuffAndSetMaterial lowers it again
// before returning. A caller ending a skill must clear the lock itself beforehand.
void Skills::SetState(const std::string& newState) {
  if (ReleasingSkill) {
    Log::Warning("Skills: Failed to set new state. Still releasing skills!");
    return;
  }
  ReleasingSkill = true;
  if (!FindBuffAndSetMaterial(newState)) {
    // A pick-up with a bad name is refused; it must not lock out every later pick-up.
    ReleasingSkill = false;
    return;
  }
  CurrentState = newState;
  // The effect takes its tint when it plays, in an update after this call, by which time the new
  // material is in place.
  StartMatAnim();
  Log::Info("Skills: new states set to " + newState);
}

// Besides choosing the material, this releases the lock for "normal", so calling it directly
// changes more than the look.
bool Skills::FindBuffAndSetMaterial(const std::string& newState) {
  std::shared_ptr<Material> material;
  if (newState == "normal") {
    material = NormalMaterial;
    ReleasingSkill = false;
    Log::Info("Skills: 'Releasing Skills' boolean set to false");
  } else if (newState == "Buff_Spinning") {
    material = SpinningMaterial;
  } else if (newState == "Buff_Jumping") {
    material = JumpingMaterial;
  } else if (newState == "Buff_Shooting") {
    material = ShootingMaterial;
  } else if (newState == "Buff_NonGravity") {
    material = NonGravityMaterial;
  } else {
    Log::Error("no buffs of type " + newState + " found!");
    // Returns before the renderer is touched, so an unknown name leaves the body's material as it
    // was.
    return false;
  }
  // Falls back to a lookup because SetState can be called before OnStart has filled in
  // `meshRenderer`.
  if (MeshRenderer* r = meshRenderer ? meshRenderer.Get() : GetComponent<MeshRenderer>()) r->SetSharedMaterial(material);
  return true;
}

void Skills::StartMatAnim() {
  ArrivalEffect* effect = GetComponent<ArrivalEffect>();
  if (!effect) return;
  // Switching off removes the copy still playing, and switching on arms a new one. Enabling alone
  // would not restart an effect that is already enabled.
  effect->SetEnabled(false);
  effect->SetEnabled(true);
}
