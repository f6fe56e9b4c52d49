#pragma once
// Base of the widgets a pointer acts on (button, toggle, slider, drop-down, input field). The
// UiSystem finds the topmost raycast-target graphic under a pointer and hands the events to the
// nearest selectable at or above it; a non-interactable one swallows them without acting.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/graphic.h"

// One pointer's event: the mouse (pointerId -1) or a finger (its finger id).
struct PointerEvent {
  int pointerId = -1;
  Vector2 position;       // screen pixels from the bottom-left
  Vector2 pressPosition;  // where it went down
};

class Selectable : public Component {
 public:
  bool interactable = true;
  // The graphic tinted by state; empty: the graphic on this object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, enabled and on an active object.
  bool IsInteractable() const;
  // A pointer went down on it and has not been released.
  bool IsPressed() const { return pressCount_ > 0; }
  // The tinted graphic (targetGraphic or this object's graphic), or nullptr.
  Graphic* TargetGraphic() const;

  // Pointer events, delivered only while interactable.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Press and release on this same widget.
  virtual void OnPointerClick(const PointerEvent&) {}
  // Keyboard focus comes and goes (input fields take it on press).
  virtual bool TakesFocus() const { return false; }
  virtual void OnDeselect() {}
  // Runs once a frame, before pointers, while it has the focus.
  virtual void FocusedUpdate() {}

  void Describe(Fields& f) override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int pressCount_ = 0;
};
