#pragma once
// Base of the widgets a pointer or the keyboard acts on (button, toggle, slider, drop-down, input
// field). The UiSystem finds the topmost raycast-target graphic under a pointer and hands the
// events to the nearest selectable at or above it; a non-interactable one swallows them without
// acting. The navigation focus hands it submits and arrows.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/graphic.h"
#include "platform/ui/navigation_input.h"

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
  // The focus ring's colour while the keyboard or a pad navigates.
  Color highlightedColor{1.0f, 0.76f, 0.03f, 1};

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
  // Enter or Space (or a pad's confirm) while it has the navigation focus.
  virtual void OnSubmit() {}
  // An arrow while it has the navigation focus; true when the widget used it (a slider steps)
  // rather than letting the focus move.
  virtual bool OnMove(NavCommand) { return false; }
  // Text-entry focus comes and goes (input fields take it on press or on submit).
  virtual bool TakesFocus() const { return false; }
  virtual void OnDeselect() {}
  // Runs once a frame, after pointers, while it has the text-entry focus.
  virtual void FocusedUpdate() {}

  void Describe(Fields& f) override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int pressCount_ = 0;
};
