#include "hud/panel_slide_in.h"

#include "effects/motion_setting.h"
#include "platform/ui/rect_transform.h"

void PanelSlideIn::Describe(Fields& f) {
  f.Field("from", from);
  f.Field("duration", duration);
}

void PanelSlideIn::OnCreate() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) {
    Log::Warning("PanelSlideIn: " + gameObject->Name() + " has no RectTransform");
    return;
  }
  rest_ = rect_->anchoredPosition;
}

void PanelSlideIn::OnEnable() {
  elapsed_ = MotionSetting::Reduced() ? duration : 0;
  Place();
}

void PanelSlideIn::OnUpdate() {
  if (elapsed_ >= duration) return;
  // Real time: the panels show at time scale 1, but a pause must not hold a slide half-way.
  elapsed_ += Time::UnscaledDeltaTime();
  Place();
}

void PanelSlideIn::Place() {
  if (!rect_) return;
  const float t = duration > 0 ? Mathf::Clamp01(elapsed_ / duration) : 1;
  const float left = (1 - t) * (1 - t) * (1 - t);  // ease-out cubic: fast in, settling
  rect_->anchoredPosition = Vector2(rest_.x + from.x * left, rest_.y + from.y * left);
}
