#include "core/end_of_level.h"

#include "core/pref_keys.h"
#include "platform/input/input.h"

void EndOfLevel::Describe(Fields& f) {
  f.Field("ExitButton", ExitButton);
  f.Method("GoToHome", &EndOfLevel::GoToHome);
}

void EndOfLevel::OnStart() {
  if (ExitButton) ExitButton->SetActive(false);
  if (!Prefs::HasKey(PrefKeys::CompleteAll)) Prefs::SetInt(PrefKeys::CompleteAll, 1);
}

void EndOfLevel::OnPhysicsStep() {
  if (Input::GetMouseButtonDown(0) && ExitButton) ExitButton->SetActive(true);
}

void EndOfLevel::GoToHome() { SceneManager::LoadScene(1); }
