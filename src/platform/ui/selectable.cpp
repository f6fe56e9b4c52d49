/*
 * Shared base behaviour of widgets that can be used: whether they react, which graphic represents
 * them, and their cleanup when disabled.
 */
#include "platform/ui/selectable.h"

#include "platform/core/core.h"
#include "platform/ui/ui_system.h"

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

Graphic* Selectable::TargetGraphic() const {
  // An assigned graphic wins over the one on the widget's own object.
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject->GetComponent<Graphic>();
}

void Selectable::Describe(Fields& f) {
  f.Field("interactable", interactable);
  f.Field("targetGraphic", targetGraphic);
  f.Field("normalColor", normalColor);
  f.Field("pressedColor", pressedColor);
  f.Field("disabledColor", disabledColor);
  f.Field("highlightedColor", highlightedColor);
}

void Selectable::OnDisable() {
  if (Scene* s = gameObject->GetScene()) {
    if (UiSystem* ui = s->FindSystem<UiSystem>()) ui->Forget(this);
  }
  // A press interrupted by disabling must not still count afterwards.
  pressCount_ = 0;
}
