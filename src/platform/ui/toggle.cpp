#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/ui/toggle_group.h"

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group.Get();
  // The last toggle of a group that must keep one on stays on.
  if (!on && g && !g->allowSwitchOff && IsActiveAndEnabled() && notify) {
    bool otherOn = false;
    for (Toggle* t : g->Toggles())
      if (t != this && t->IsOn()) otherOn = true;
    if (!otherOn) return;
  }
  isOn_ = on;
  UpdateGraphic();
  if (on && g && IsActiveAndEnabled()) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* gr = graphic.Get()) gr->stateAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() { UpdateGraphic(); }

// Scene data or an animation may swap the check mark; keep its visibility in step.
void Toggle::OnLateUpdate() { UpdateGraphic(); }

void Toggle::Describe(Fields& f) {
  Selectable::Describe(f);
  f.Field("isOn", isOn_);
  f.Field("graphic", graphic);
  f.Field("group", group);
  f.Field("onValueChanged", onValueChanged.bindings);
}
