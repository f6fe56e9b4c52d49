/*
 * Keeps the chosen index, the caption and the open list of a drop-down in step. Value changes made
 * through the setters or a pick go through Set, which clamps, updates the caption and then
 * notifies. Show and Hide flip expanded_ and tell the scene's UiSystem which drop-down is open.
 * ItemRects is the source of the entry layout that DrawList paints.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_system.h"

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
  // With no options the upper bound becomes 0, so the index settles on 0 instead of -1.
  index = std::clamp(index, 0, std::max(0, static_cast<int>(options.size()) - 1));
  if (index == value_) return;
  value_ = index;
  RefreshShownValue();
  // Raised last, so listeners already see the new value and caption.
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

// Resets the index and blanks the caption without raising onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.Get()) {
    t->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
  }
}

void Dropdown::Show() {
  if (expanded_ || !IsInteractable() || options.empty()) return;
  if (Scene* s = gameObject->GetScene()) {
    expanded_ = true;
    highlight_ = value_;
    s->System<UiSystem>().SetExpandedDropdown(this);
  }
}

void Dropdown::Hide() {
  if (!expanded_) return;
  // Cleared before the UiSystem is told, so a nested Hide call returns at once.
  expanded_ = false;
  if (Scene* s = gameObject->GetScene()) {
    if (UiSystem* ui = s->FindSystem<UiSystem>()) ui->SetExpandedDropdown(nullptr, this);
  }
}

std::vector<Rect> Dropdown::ItemRects() const {
  const Vector2 screen = UiSystem::ScreenSize();
  const float k = CanvasScaleOf(*gameObject, screen);
  const Rect own = ScreenRectOfObject(*gameObject, screen);
  const float h = itemHeight > 0 ? itemHeight * k : own.height;
  const float total = h * static_cast<float>(options.size());
  // Below the widget unless that runs off the bottom and there is more room above.
  const bool above = own.y - total < 0 && screen.y - own.YMax() > own.y;
  std::vector<Rect> out;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const float fi = static_cast<float>(i);
    // Entry 0 gets the highest y either way. For a widget at y 50, height 30, on a screen 600
    // high, three entries of 30 need 90, more than the 50 below; the list goes above, with entry 0
    // at 80 + 90 - 30 = 140 and entry 2 at 80.
    const float y = above ? own.YMax() + total - h * (fi + 1) : own.y - h * (fi + 1);
    out.push_back({own.x, y, own.width, h});
  }
  return out;
}

void Dropdown::PickItem(int index) {
  // Closing first means listeners run with the list already shut, and one that opens it again is
  // not undone. Picking the current entry just closes the list.
  Hide();
  SetValue(index);
}

void Dropdown::ListCommand(NavCommand command) {
  if (!expanded_) return;
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  // Entry 0 is at the top whether the list hangs below or above.
  switch (command) {
    // Clamping stops the highlight at the ends; it does not wrap around.
    case NavCommand::Up: highlight_ = std::clamp(highlight_ - 1, 0, last); break;
    case NavCommand::Down: highlight_ = std::clamp(highlight_ + 1, 0, last); break;
    case NavCommand::Submit: PickItem(std::clamp(highlight_, 0, last)); break;
    case NavCommand::Cancel: Hide(); break;
    default: break;
  }
}

void Dropdown::DrawList(UiPainter& painter, float) const {
  const std::vector<Rect> items = ItemRects();
  const Text* caption = captionText.Get();
  const float k = CanvasScaleOf(*gameObject, UiSystem::ScreenSize());
  const int size = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 14;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Rect& r = items[i];
    painter.FillRect(r, static_cast<int>(i) == value_ ? selectedItemColor : itemColor);
    painter.StrokeRect(r, Color{0, 0, 0, 0.3f}, 1);
    const float px = static_cast<float>(size) * k;
    // TextLine takes the top edge and y grows upwards: in an entry 30 high, 20-pixel text starts
    // at r.y + 25, leaving 5 above and below.
    painter.TextLine({r.x + px * 0.5f, r.y + (r.height + px) * 0.5f}, options[i], px, itemTextColor);
  }
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Show();
}

void Dropdown::OnSubmit() {
  if (IsInteractable()) Show();
}

void Dropdown::OnCreate() {
  // The index read through Describe may not fit the options. It is corrected here without an
  // event, and the caption is written even when the index was fine, which Set would skip.
  value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options.size()) - 1));
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Describe(Fields& f) {
  Selectable::Describe(f);
  f.Field("options", options);
  f.Field("value", value_);
  f.Field("captionText", captionText);
  f.Field("itemHeight", itemHeight);
  f.Field("itemFontSize", itemFontSize);
  f.Field("itemColor", itemColor);
  f.Field("selectedItemColor", selectedItemColor);
  f.Field("itemTextColor", itemTextColor);
  f.Field("onValueChanged", onValueChanged.bindings);
}
