/*
 * Samples the player's pose each physics step while replaying a stored run, then saves the new run
 * if it scores better. OnStart works out the score to beat, OnPhysicsStep records and replays, and
 * the won and lost slots lead to RunEnded, which scores the run and calls Keep. A timed win takes
 * a detour: RunEnded only raises finishPending_, and OnUpdate calls Keep once the HUD's time is in
 * or the wait runs out.
 */
#include "ghosts/ghost_run.h"

#include <algorithm>
#include <limits>

#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "core/level_slots.h"
#include "core/player_lookup.h"
#include "core/pref_keys.h"
#include "ghosts/ghost_files.h"
#include "hud/game_ui.h"

namespace {
constexpr const char* kWhat = "ghost file";
}  // namespace

void GhostRun::Describe(Fields& f) { f.Field("ghostTemplate", ghostTemplate); }

void GhostRun::OnCreate() {
  LevelSlots::RunWon.Fill(*this, [this] { RunEnded(true); });
  LevelSlots::RunLost.Fill(*this, [this] { RunEnded(false); });
}

void GhostRun::OnDestroy() {
  LevelSlots::RunWon.Clear(*this);
  LevelSlots::RunLost.Clear(*this);
}

void GhostRun::OnStart() {
  player_ = PlayerLookup::ByAncestry(*transform);
  const std::string scene = SceneManager::ActiveSceneName();
  run_.scene = scene;
  run_.stepSeconds = Time::FixedDeltaTime();

  // The best so far, as the records say: the stored progress, and on a timed course the best time.
  const LevelManager* level = Hub::OnGameManager<LevelManager>();
  timed_ = level && (level->LevelCategoryCode == 1 || level->LevelCategoryCode == 2);
  const int progress = PrefKeys::Progress(scene).Get(0);
  // Infinite seconds let the first finished win beat a stored progress of 100, while a lost run
  // cannot. With 60 stored, a lost run has to get past 60.
  baseline_ = GhostScore{static_cast<float>(progress), progress >= 100, std::numeric_limits<float>::infinity()};
  if (timed_) {
    const float best =
        PrefKeys::BestTime(PrefKeys::TimingRecord(level->LevelCategoryCode, level->LevelChapter, level->LevelNumber))
            .Get(0.0f);
    // Zero is the fallback for a missing record, so it must not count as a best time; no run could
    // beat it.
    if (best > 0) baseline_ = GhostScore{100, true, best};
  }

  GhostTrack track;
  if (GhostFiles::Load(scene, ".ghost", kWhat, DecodeGhost, track) && !track.poses.empty()) {
    best_ = std::move(track);
    haveBest_ = true;
    // The baseline is only ever raised here, so a ghost weaker than the stored records still plays
    // but does not lower the bar.
    if (IsBetterRun(best_.score, baseline_)) baseline_ = best_.score;
  }

  if (haveBest_ && PrefKeys::GhostEnabled.Get(1) == 1 && ghostTemplate) {
    ghost_ = Instantiate(ghostTemplate.Get(), best_.poses.front().position, best_.poses.front().rotation);
  }
}

void GhostRun::OnPhysicsStep() {
  if (ended_) return;
  if (!started_) {
    const GameManagrer* gm = Hub::GameManager();
    if (!gm || !gm->IsGameStarted) return;
    started_ = true;
  }
  // One pose per step is what lets RunEnded derive time from the pose count and lets the replay
  // advance one index per step. At the cap sampling stops but the run goes on.
  if (player_ && run_.poses.size() < kMaxGhostPoses) run_.poses.push_back({player_->Position(), player_->Rotation()});
  if (ghost_ && haveBest_ && next_ < best_.poses.size()) {
    const GhostPose& p = best_.poses[next_++];
    ghost_->transform.SetPositionAndRotation(p.position, p.rotation);
  }
}

void GhostRun::RunEnded(bool won) {
  // Only the first outcome counts; a loss reported after a win changes nothing.
  if (ended_) return;
  ended_ = true;
  if (!started_ || run_.poses.empty()) return;
  const GameUI* hud = Hub::Hud();
  run_.score.won = won;
  run_.score.progress = won ? 100.0f : std::clamp(hud ? hud->percentage : 0.0f, 0.0f, 100.0f);
  // 1500 poses at 0.02 s give 30 s. A timed win replaces this value in OnUpdate if there is a HUD.
  run_.score.seconds = static_cast<float>(run_.poses.size()) * run_.stepSeconds;
  // A timed finish is judged by the time the results keep, which the HUD records once the cube
  // is past the end line's z (this frame or a little later).
  if (won && timed_) {
    finishPending_ = true;
    return;
  }
  Keep();
}

void GhostRun::OnUpdate() {
  if (!finishPending_) return;
  const GameUI* hud = Hub::Hud();
  // The counter rises before the comparison, so 179 frames return here and the 180th goes on
  // without a record. Without a HUD there is no wait, and the time from the pose count stands.
  if (hud && !hud->recorded && ++waitedFrames_ < kMaxFinishWaitFrames) return;
  finishPending_ = false;
  if (hud) run_.score.seconds = hud->recorded && hud->TimingRecord() ? hud->TimingRecord()->Get(hud->timepassed) : hud->timepassed;
  Keep();
}

void GhostRun::Keep() {
  // The comparison is strict, so a run that only equals the baseline leaves the old file in place.
  if (!IsBetterRun(run_.score, baseline_)) return;
  if (GhostFiles::Write(GhostFiles::For(run_.scene, ".ghost"), EncodeGhost(run_), kWhat)) {
    Log::Info("ghost of the best run kept for " + run_.scene);
  }
}
