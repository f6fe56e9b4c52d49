/*
 * Asks the preference on each call; only the value 1 means reduced.
 */
#include "effects/motion_setting.h"

#include "core/pref_keys.h"

bool MotionSetting::Reduced() { return PrefKeys::ReduceMotion.Get(0) == 1; }
