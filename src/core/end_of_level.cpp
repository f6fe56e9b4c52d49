#include "core/end_of_level.h"

#include "core/pref_keys.h"
#include "platform/input/input.h"

void EndOfLevel::Describe(Fields& f) {
  f.Field("ExitButton", ExitButton);
  f.Method("GoToHome", &EndOfLevel::GoToHome);
}

void EndOfLevel::OnStart() {
  if (ExitButton) ExitButton->SetActive(false);
  if (!PrefKeys::CompleteAll.Has()) PrefKeys::CompleteAll.Set(1);
}

void EndOfLevel::OnUpdate() {
  // Per frame: a click in a frame without a physics step would be lost. A key counts as a click,
  // so a player on the keyboard gets the button too (and then focuses it).
  if (Input::AnyKeyDown() && ExitButton) ExitButton->SetActive(true);
}

void EndOfLevel::GoToHome() { SceneManager::LoadScene(1); }
