#pragma once
// The ghost of the best run: every physics step of a run the player's pose is sampled; a run that
// beats the best so far (the best progress, or on a timed course the best time, and the ghost kept
// before) is written to "ghosts/<scene>.ghost". While the switch is on, the kept ghost plays as a
// translucent cube beside the player, step for step from the start. The cube is a copy of
// `ghostTemplate`: no collider, no body, not the player.
#include <cstdint>

#include "ghosts/ghost_track.h"
#include "platform/core/core.h"

class GhostRun : public Component {
 public:
  // The look of the ghost (template).
  Ref<SceneObject> ghostTemplate;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // The ghost shown in this run (nullptr when none).
  SceneObject* Ghost() const { return ghost_.Get(); }
  // The samples of this run so far.
  const GhostTrack& Track() const { return run_; }

 private:
  void RunEnded(bool won);
  // Writes the run when it beats the best so far.
  void Keep();
  // Frames a timed finish waits for the HUD's record before it takes the HUD's clock instead.
  static constexpr int kMaxFinishWaitFrames = 180;
  bool finishPending_ = false;
  int waitedFrames_ = 0;
  Transform* player_ = nullptr;
  GhostTrack best_;
  bool haveBest_ = false;
  GhostScore baseline_;
  GhostTrack run_;
  bool started_ = false;
  bool ended_ = false;
  bool timed_ = false;
  std::size_t next_ = 0;
  Ref<SceneObject> ghost_;
};
