/*
 * Settles the run's result once, in OnStart. The HUD supplies the key of the finishing time, and
 * the key of the best time is derived from it. The run's time is read first, then compared with
 * the best and stored if it wins, and only then are the label and the best-time text filled in.
 */
#include "hud/timer_display.h"

#include "core/hub.h"
#include "core/level_slots.h"
#include "core/pref_keys.h"
#include "hud/game_ui.h"
#include "hud/leave_level.h"
#include "platform/math/format.h"

namespace {
constexpr int kMenuSceneIndex = 1;

std::string Seconds(float value) { return FormatNumber(value, "##.00") + "s"; }

void SetText(const Ref<Text>& t, std::string value) {
  if (Text* text = t.Get()) text->text = std::move(value);
}
}  // namespace

void TimerDisplay::Describe(Fields& f) {
  f.Field("ScoreText", ScoreText);
  f.Field("NewRecord", NewRecord);
  f.Field("BestTime", BestTime);
  f.Field("FinalTime", FinalTime);
  f.Field("prefName", prefName);
  f.Field("bestTimeName", bestTimeName);
  f.Method("GoToHome", &TimerDisplay::GoToHome);
  f.Method("Retry", &TimerDisplay::Retry);
}

void TimerDisplay::OnStart() {
  const GameUI* hud = Hub::Hud();
  if (hud == nullptr || !hud->TimingRecord()) {
    Log::Error("TimerDisplay: no HUD with a timing record in this scene");
    return;
  }
  const FloatKey record = *hud->TimingRecord();
  const FloatKey best = PrefKeys::BestTime(record);
  prefName = record.Name();
  Log::Info(prefName);
  bestTimeName = best.Name();

  const bool finished = record.Has();
  if (finished) {
    FinalTime = record.Get(0);
  } else {
    Log::Error("No timing score?!");
  }
  SetText(ScoreText, Seconds(FinalTime));

  bool newRecord = false;
  const float stored = best.Get(0);
  // A stored 0 counts as no best yet. Otherwise only a strictly lower time wins: 40.25 against a
  // stored 42.5 replaces it, while an equal time does not.
  if (best.Has() && stored != 0) {
    // Without a finishing time there is nothing to compare: the best stays.
    newRecord = finished && stored > FinalTime;
    if (newRecord) best.Set(FinalTime);
  } else {
    best.Set(FinalTime);
    newRecord = finished;
  }
  if (Text* label = NewRecord.Get()) label->SetEnabled(newRecord);
  if (newRecord) LevelSlots::RecordBeaten.CallFirst();
  // Reads the key again instead of using the earlier value, so a record set just above is the time
  // shown.
  SetText(BestTime, Hub::ShownText("BestTimeLabel") + " " + Seconds(best.Get(0)));
}

void TimerDisplay::GoToHome() { LeaveLevel::ToScene(kMenuSceneIndex, "TimerDisplay"); }

void TimerDisplay::Retry() { LeaveLevel::ToScene(SceneManager::ActiveSceneIndex(), "TimerDisplay"); }
