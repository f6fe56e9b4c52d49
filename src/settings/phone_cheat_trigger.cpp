/*
 * Advances the tap counter that the trigger objects share in CheatingSettings. At count 1, the
 * object with CheatID 1 raises it to 2; tapping object 0 there gives 0, not 1.
 */
#include "settings/phone_cheat_trigger.h"

#include "settings/cheating_settings.h"
#include "settings/settings_lookup.h"

void PhoneCheatTrigger::Describe(Fields& f) {
  f.Field("CheatID", CheatID);
  f.Field("cheatsetting", cheatsetting);
  f.Method("Action", &PhoneCheatTrigger::Action);
}

void PhoneCheatTrigger::OnStart() {
  cheatsetting = SettingsLookup::OnWelcomeManager<CheatingSettings>("PhoneCheatTrigger", "CheatingSettings");
}

void PhoneCheatTrigger::Action() {
  CheatingSettings* settings = cheatsetting.Get();
  if (!settings) return;
  if (settings->CurrentCheatID == CheatID) ++settings->CurrentCheatID;
  else settings->CurrentCheatID = 0;
}
