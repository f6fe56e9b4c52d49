#pragma once
// An on/off switch. A click or Enter flips it; setting it from code raises onValueChanged at once when the
// value actually changes. Its check mark graphic shows only while on.
#include "platform/ui/selectable.h"
#include "platform/ui/widget_event.h"

class ToggleGroup;

class Toggle : public Selectable {
 public:
  // The check mark, shown while on.
  Ref<Graphic> graphic;
  // At most one toggle of a group is on.
  Ref<ToggleGroup> group;
  WidgetEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Sets the value; raises onValueChanged if it changed.
  void SetIsOn(bool on);
  // Sets the value without raising the event.
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent&) override;
  void OnSubmit() override;
  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = true;
};
