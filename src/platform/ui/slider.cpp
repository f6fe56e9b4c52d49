/*
 * Turns pointer positions and arrow steps into a value and mirrors it in the anchors of the fill
 * and the handle. Input and the public setters all go through Set, which settles the number,
 * stores it, moves the visuals and only then raises the event. Drawing and pointer input use the
 * same left-to-right fraction, where 0 stands for minValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/core.h"
#include "platform/ui/ui_system.h"

float Slider::ClampValue(float v) const {
  // Ordered first because std::clamp needs lo <= hi, while a slider may run backwards with
  // minValue above maxValue.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp and differs even from itself, so Set would see a change on
  // each call.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too: minValue 10, maxValue 0 and value 7 give (7 - 10) / (0 - 10) =
  // 0.3.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin = {0, 0};
    fill->anchorMax = {n, 1};
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin = {n, 0};
    handle->anchorMax = {n, 1};
  }
}

float Slider::ValueAtScreenPosition(Vector2 p) const {
  const Vector2 screen = UiSystem::ScreenSize();
  Rect area = ScreenRectOfObject(*gameObject, screen);
  const RectTransform* track = handleRect.Get() ? handleRect.Get() : fillRect.Get();
  if (track && track->transform->Parent()) area = ScreenRectOfObject(*track->transform->Parent()->Owner(), screen);
  const float n = area.width > 0 ? std::clamp((p.x - area.x) / area.width, 0.0f, 1.0f) : 0.0f;
  return minValue + (maxValue - minValue) * n;
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (IsInteractable()) SetValue(ValueAtScreenPosition(e.position));
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetValue(ValueAtScreenPosition(e.position));
}

bool Slider::OnMove(NavCommand direction) {
  if (direction != NavCommand::Left && direction != NavCommand::Right) return false;
  // A non-interactable slider still claims the arrow, so the focus stays on it.
  if (!IsInteractable()) return true;
  // Right goes towards maxValue, as a drag to the right does.
  const float range = maxValue - minValue;
  float step = wholeNumbers ? (range < 0 ? -1.0f : 1.0f) : range / 10;
  if (direction == NavCommand::Left) step = -step;
  SetValue(value_ + step);
  return true;
}

// Scene data may hold a value outside the range; settle it quietly, as the range says.
void Slider::OnCreate() {
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::Describe(Fields& f) {
  Selectable::Describe(f);
  f.Field("minValue", minValue);
  f.Field("maxValue", maxValue);
  f.Field("wholeNumbers", wholeNumbers);
  f.Field("value", value_);
  f.Field("fillRect", fillRect);
  f.Field("handleRect", handleRect);
  f.Field("onValueChanged", onValueChanged.bindings);
}
