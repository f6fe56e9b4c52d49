#pragma once
// A one-line text entry. A press, or Enter while it has the navigation focus, starts an edit; while focused, the frame's typed text is appended
// (up to characterLimit characters, 0 = no limit), Backspace removes the last character, Return
// or a press elsewhere ends the edit (onEndEdit with the text). Every change of the text, typed
// or set from code, raises onValueChanged.
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_event.h"

class InputField : public Selectable {
 public:
  int characterLimit = 0;
  // Shows the text.
  Ref<Text> textComponent;
  // Shown while the text is empty and the field is not being edited.
  Ref<Graphic> placeholder;
  WidgetEvent<std::string> onValueChanged;
  WidgetEvent<std::string> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Sets the text (cut to the limit); raises onValueChanged if it changed.
  void SetText(std::string value);
  // The same without raising the event.
  void SetTextWithoutNotify(std::string value);

  bool IsFocused() const { return focused_; }
  // Starts editing, as a press on the field does.
  void ActivateInputField();
  // Ends editing (raising onEndEdit) if it was being edited.
  void DeactivateInputField();

  bool TakesFocus() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void OnSubmit() override;
  void OnDeselect() override;
  void FocusedUpdate() override;
  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  void Set(std::string value, bool notify);
  void UpdateDisplay();
  std::string text_;
  bool focused_ = false;
};
