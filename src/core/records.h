#pragma once
// The record rules that several components apply: the counted death, the best progress and the
// progress key of the level being played.
#include "core/pref_key.h"

namespace Records {
// Counted death: the counter of the stored difficulty index, the total, and the advert counter
// outside chapter 1 levels 1 to 3. Counters stop at the int limits.
void CountDeath(int levelChapter, int levelNumber);
// Best progress at a death or fall: stores floor(clamp(percent, 0, 100)) under `key` when the
// percent beats the stored int (default 0). True when the stored record rose.
bool UpdateProgress(const IntKey& key, float percent);
// The active scene's progress key, announced in the log as a run of it begins ("We are now playing
// level <key>", or the final level's own line).
IntKey LevelProgressKey();
}  // namespace Records
