/*
 * Turns a pointer click or a submit into one onClick call, ignored while the button is not
 * interactable.
 */
#include "platform/ui/button.h"

#include "platform/core/core.h"

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Describe(Fields& f) {
  Selectable::Describe(f);
  f.Field("onClick", onClick.bindings);
}
