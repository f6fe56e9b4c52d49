#pragma once
// A horizontal slider between minValue and maxValue, dragged by a pointer or stepped by the left
// and right arrows (by 1 with wholeNumbers, else by a tenth of the range). Values are clamped
// and, with wholeNumbers, rounded before they are compared; a change raises onValueChanged.
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widget_event.h"

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Stretched from the left edge to the value.
  Ref<RectTransform> fillRect;
  // Placed at the value; its parent's rectangle is the range a pointer drags over.
  Ref<RectTransform> handleRect;
  WidgetEvent<float> onValueChanged;

  float Value() const { return value_; }
  // Sets the value (clamped, rounded with wholeNumbers); raises onValueChanged if it changed.
  void SetValue(float v);
  // The same without raising the event.
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range.
  float NormalizedValue() const;
  // The value a pointer at this screen position selects.
  float ValueAtScreenPosition(Vector2 p) const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  bool OnMove(NavCommand direction) override;
  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnEnable() override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0;
};
