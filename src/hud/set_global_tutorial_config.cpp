/*
 * Carries one stored integer, 1 for on and 0 for off, between the preferences and a toggle: read
 * on creation, written when SetConfig is called.
 */
#include "hud/set_global_tutorial_config.h"

#include "core/pref_keys.h"

void SetGlobalTutorialConfig::Describe(Fields& f) {
  f.Field("tutorialToggle", tutorialToggle);
  f.Method("ReloadConfig", &SetGlobalTutorialConfig::ReloadConfig);
  f.Method("SetConfig", &SetGlobalTutorialConfig::SetConfig);
}

void SetGlobalTutorialConfig::OnCreate() {
  const Transform* child = transform->Find("TutorialToggle-new");
  // Replaces any reference the field already held; when it ends up null, ReloadConfig and
  // SetConfig both do nothing.
  tutorialToggle = child ? child->Owner()->GetComponent<Toggle>() : nullptr;
  if (!tutorialToggle) Log::Warning("SetGlobalTutorialConfig: no toggle on TutorialToggle-new under " + gameObject->Name());
  ReloadConfig();
}

void SetGlobalTutorialConfig::ReloadConfig() {
  if (Toggle* toggle = tutorialToggle.Get()) toggle->SetIsOn(PrefKeys::GlobalTutorialConfig.Get(1) == 1);
}

void SetGlobalTutorialConfig::SetConfig() {
  if (const Toggle* toggle = tutorialToggle.Get()) PrefKeys::GlobalTutorialConfig.Set(toggle->IsOn() ? 1 : 0);
}
