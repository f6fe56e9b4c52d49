#pragma once
// A drop-down list of string options. A click (or Enter) opens the list over everything else; a
// click on an entry picks it (raising onValueChanged if the value changed) and closes the list; a
// click anywhere else only closes it. From the keyboard, Up and Down move the highlighted entry,
// Enter picks it and Escape closes the list without a change.
#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_event.h"

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  // Shows the chosen option.
  Ref<Text> captionText;
  // Height of one list entry in canvas units; 0: the drop-down's own height.
  float itemHeight = 0;
  // 0: the caption's font size.
  int itemFontSize = 0;
  Color itemColor = Color::White();
  Color selectedItemColor{0.8f, 0.8f, 0.8f, 1};
  Color itemTextColor = Color::Black();
  WidgetEvent<int> onValueChanged;

  int Value() const { return value_; }
  // Sets the chosen index (clamped to the options); raises onValueChanged if it changed.
  void SetValue(int index);
  // The same without raising the event.
  void SetValueWithoutNotify(int index);
  // Appends options and shows the caption again.
  void AddOptions(const std::vector<std::string>& more);
  // Removes every option.
  void ClearOptions();
  // Writes the chosen option into the caption.
  void RefreshShownValue();

  // The list of entries.
  void Show();
  void Hide();
  bool IsExpanded() const { return expanded_; }
  // Screen rectangles of the list entries while open (below the widget, or above it when there
  // is no room below).
  std::vector<Rect> ItemRects() const;
  // Picks entry i and closes the list.
  void PickItem(int index);
  // The entry the keyboard would pick while the list is open (the value when it opens).
  int Highlighted() const { return highlight_; }
  // A navigation command while the list is open.
  void ListCommand(NavCommand command);
  // Draws the open list.
  void DrawList(UiPainter& painter, float scale) const;

  void OnPointerClick(const PointerEvent&) override;
  void OnSubmit() override;
  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnDisable() override;

 private:
  void Set(int index, bool notify);
  int value_ = 0;
  int highlight_ = 0;
  bool expanded_ = false;
};
