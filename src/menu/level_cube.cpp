/*
 * Opens and closes the menu cube by playing a clip or its reversed twin, with `UiDisplaying`
 * keeping an open cube from opening again. Action raises the input manager's `InProcess` flag, and
 * ProcessDone lowers it.
 */
#include "menu/level_cube.h"

#include "audio/audio_manager.h"
#include "core/hub.h"
#include "core/input_manager.h"

namespace {
// The scene's own input manager: its class slot may still name one of an unloaded scene.
void SetInProcess(bool on) {
  if (InputManager* input = FindObjectOfType<InputManager>()) input->InProcess = on;
}
}  // namespace

void Level_cube::Describe(Fields& f) {
  f.Field("anim", anim);
  f.Field("UiDisplaying", UiDisplaying);
  f.Method("Action", &Level_cube::Action);
  f.Method("Back", &Level_cube::Back);
  f.Method("ProcessDone", &Level_cube::ProcessDone);
}

void Level_cube::OnStart() {
  anim = GetComponent<Animation>();
  // Playing by itself would open the cube without a click.
  if (anim) anim->playAutomatically = false;
}

void Level_cube::Action() {
  if (UiDisplaying) return;
  if (AudioManager* audio = Hub::MenuAudio()) audio->PlayClickUI();
  if (anim) anim->Play();
  else Log::Warning("Level_cube: " + gameObject->Path() + " has no animation to open with");
  UiDisplaying = true;
  SetInProcess(true);
}

void Level_cube::Back() {
  // A clip named "Open" needs a twin named "Open_reversed".
  if (anim) anim->Play(anim->ClipName() + "_reversed");
  UiDisplaying = false;
}

void Level_cube::ProcessDone() { SetInProcess(false); }
