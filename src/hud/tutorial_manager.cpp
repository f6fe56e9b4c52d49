/*
 * Takes a level's tutorial from an outside request to its dismissal. OnCreate offers
 * StartDelayForTutorial through a shared slot, OnStart checks the stored switches and finds the
 * canvas and the player, and the delay ends in EnableTutorial. The pause is a frozen player body
 * plus the IsPausedTime flag; the time scale is not touched here. OnUpdate watches for input only
 * while the panel is up and leads to DisableTutorial, which undoes each step of EnableTutorial.
 */
#include "hud/tutorial_manager.h"

#include "core/level_slots.h"
#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

namespace {
// A touch below this share of the screen height (the no-more-hints button's strip) leaves the panel up.
constexpr float kTouchDismissFromHeight = 0.3f;

void SetChildActive(const SceneObject& parent, std::string_view child, bool on) {
  if (Transform* t = parent.transform.Find(child)) {
    t->Owner()->SetActive(on);
  } else {
    Log::Warning("TutorialManager: no " + std::string(child) + " under " + parent.Name());
  }
}
}  // namespace

void TutorialManager::Describe(Fields& f) {
  f.Field("SceneCanvas", SceneCanvas);
  f.Field("Player", Player);
  f.Field("TutorialDelayTime", TutorialDelayTime);
  f.Field("IsTutorialRequired", IsTutorialRequired);
  f.Field("IsTutorialEnabled", IsTutorialEnabled);
  f.Field("ContinueWithoutPress", ContinueWithoutPress);
  f.Field("IsPausedTime", IsPausedTime);
  f.Field("SceneName", SceneName);
  f.Method("StartDelayForTutorial", &TutorialManager::StartDelayForTutorial);
  f.Method("EnableTutorial", &TutorialManager::EnableTutorial);
  f.Method("DisableTutorial", &TutorialManager::DisableTutorial);
  f.Method("PauseGame", &TutorialManager::PauseGame);
  f.Method("ContinueGame", &TutorialManager::ContinueGame);
  f.Method("ConfigTutorialPanel", &TutorialManager::ConfigTutorialPanel);
}

void TutorialManager::OnCreate() {
  // The callback captures this component, so OnDestroy has to clear the slot; a later call would
  // otherwise reach a destroyed object.
  LevelSlots::StartDelayForTutorial.Fill(*this, [this] { StartDelayForTutorial(); });
}

void TutorialManager::OnDestroy() { LevelSlots::StartDelayForTutorial.Clear(*this); }

void TutorialManager::OnStart() {
  if (IsTutorialRequired && PrefKeys::GlobalTutorialConfig.Get(1) == 1) {
    SceneName = SceneManager::ActiveSceneName();
    // Both switches are stored as strings, and a missing one counts as "true"; either being
    // "false" is enough to drop the tutorial.
    if (PrefKeys::IsPlayerTutorialEnabled.Get("true") == "false") IsTutorialRequired = false;
    if (PrefKeys::TutorialEnabled(SceneName).Get("true") == "false") IsTutorialRequired = false;
    if (IsTutorialRequired) {
      SceneCanvas = SceneObject::Find("Canvas");
      Player = SceneObject::Find("Player");
      return;
    }
  }
  // No tutorial in this run: no per-frame work, and the game manager starts no delay.
  SetEnabled(false);
}

void TutorialManager::OnUpdate() {
  if (!IsTutorialEnabled) return;
  const bool pressed = Input::AnyKeyDown() || Input::GetPadButtonDown(PadButton::A) || Input::GetPadButtonDown(PadButton::B);
  // The left button is the one that presses the panel's own button.
  if ((pressed || ContinueWithoutPress) && !Input::GetMouseButtonDown(0)) {
    // ContinueWithoutPress closes the panel on the first update without a left-button press. A
    // left press blocks this branch even when a key goes down in the same frame.
    DisableTutorial();
    return;
  }
  // On a screen 1000 high, a touch has to be above y = 300 to dismiss; only the first touch is
  // looked at.
  if (Input::TouchCount() > 0 &&
      Input::GetTouch(0).position.y > kTouchDismissFromHeight * static_cast<float>(Input::ScreenHeight())) {
    DisableTutorial();
  }
}

void TutorialManager::StartDelayForTutorial() {
  if (IsTutorialRequired) Invoke("EnableTutorial", TutorialDelayTime);
}

void TutorialManager::EnableTutorial() {
  PauseGame();
  ConfigTutorialPanel("enable");
  // From here on OnUpdate reacts to input; before this flag is set, key presses during the delay
  // are ignored.
  IsTutorialEnabled = true;
}

void TutorialManager::DisableTutorial() {
  ContinueGame();
  ConfigTutorialPanel("disable");
  IsTutorialEnabled = false;
}

void TutorialManager::PauseGame() {
  IsPausedTime = true;
  SetPlayerFrozen(true);
}

void TutorialManager::ContinueGame() {
  IsPausedTime = false;
  SetPlayerFrozen(false);
}

void TutorialManager::ConfigTutorialPanel(const std::string& state) {
  const SceneObject* canvas = SceneCanvas.Get();
  // Without a canvas only the panel switch is skipped: the callers still freeze or free the player
  // and set their flags, so input can end the pause.
  if (canvas == nullptr) {
    Log::Warning("TutorialManager: no Canvas for the tutorial panel");
    return;
  }
  const bool shown = state == "enable";
  SetChildActive(*canvas, "TutorialPanel", shown);
  SetChildActive(*canvas, "Score", !shown);
}

void TutorialManager::SetPlayerFrozen(bool frozen) {
  RigidBody* body = Player ? Player->GetComponent<RigidBody>() : nullptr;
  if (body == nullptr) {
    Log::Warning("TutorialManager: no player body to hold");
    return;
  }
  body->SetKinematic(frozen);
}
