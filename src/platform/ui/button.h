#pragma once
// A button: a click (press and release on it), or Enter while it has the focus, calls the onClick
// listeners once.
#include "platform/ui/selectable.h"
#include "platform/ui/widget_event.h"

class Button : public Selectable {
 public:
  WidgetEvent<> onClick;

  void OnPointerClick(const PointerEvent&) override;
  void OnSubmit() override;
  void Describe(Fields& f) override;
};
