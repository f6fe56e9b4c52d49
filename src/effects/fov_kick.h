#pragma once
// On the level camera's object: a forward burst widens the camera's field of view by `kick`
// degrees for a moment, easing back over `seconds`. The field of view at the first frame is the
// rest. Nothing under reduce motion.
#include "platform/core/core.h"

class Camera;

class FovKick : public Component {
 public:
  float kick = 6;        // degrees added at the burst
  float seconds = 0.4f;  // back to rest after this long

  // Starts a kick (the level's ForwardBurst listener).
  void Kick();
  float RestFieldOfView() const { return rest_; }

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

 private:
  Ref<Camera> camera_;
  float rest_ = 60;
  float left_ = 0;  // seconds of the kick still to run
};
