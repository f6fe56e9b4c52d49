#pragma once
// On a panel (or a panel's card): each time it is shown it slides in from `from` (canvas units,
// added to its laid-out place) to its place over `duration` seconds of real time, easing out.
// Under reduce motion it is simply shown in place.
#include "platform/core/core.h"
#include "platform/math/vector2.h"

class RectTransform;

class PanelSlideIn : public Component {
 public:
  Vector2 from{0, -700};
  float duration = 0.35f;

  // Seconds into the slide; at `duration` or more it stands in place.
  float Elapsed() const { return elapsed_; }

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void Place();
  Ref<RectTransform> rect_;
  Vector2 rest_;
  float elapsed_ = 0;
};
