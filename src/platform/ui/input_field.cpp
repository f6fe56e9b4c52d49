/*
 * Keeps an edited string, its focus flag and the widgets that show it in step. Changes from code
 * or typing pass through Set, which cuts, compares, stores, redraws and then notifies. While
 * focused, FocusedUpdate turns a frame's input into one new string, and Return ends the edit.
 * Every way of ending an edit goes through OnDeselect, which raises onEndEdit.
 */
#include "platform/ui/input_field.h"

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace {
// Start of the UTF-8 character ending at `end`, found by stepping back over continuation bytes
// (10xxxxxx). For "aé" (3 bytes) and end 3 it passes byte 2 and stops at lead byte 1.
std::size_t CharStart(const std::string& s, std::size_t end) {
  std::size_t i = end;
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) break;
  }
  return i;
}

// Cuts to at most `limit` UTF-8 characters (0: no limit).
std::string Truncate(std::string s, int limit) {
  if (limit <= 0) return s;
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only lead bytes count, so the cut falls between characters: "éab" with limit 2 is cut at
    // byte 3, leaving "éa".
    if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80 && ++count > static_cast<std::size_t>(limit)) {
      s.resize(i);
      break;
    }
  }
  return s;
}
}  // namespace

void InputField::SetText(std::string value) { Set(std::move(value), true); }

void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool notify) {
  value = Truncate(std::move(value), characterLimit);
  // Compared after the cut, so typing into a full field raises no event.
  if (value == text_) return;
  text_ = std::move(value);
  UpdateDisplay();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  if (Scene* s = gameObject->GetScene()) s->System<UiSystem>().SetFocus(this);
  focused_ = true;
  UpdateDisplay();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  if (Scene* s = gameObject->GetScene()) {
    if (UiSystem* ui = s->FindSystem<UiSystem>()) ui->ClearFocus(this);
  }
  // Safe to reach twice: the focus check in OnDeselect lets onEndEdit fire once per edit.
  OnDeselect();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before the handlers run, so one that calls DeactivateInputField returns at once.
  focused_ = false;
  UpdateDisplay();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEvent&) { ActivateInputField(); }

void InputField::OnSubmit() { ActivateInputField(); }

void InputField::FocusedUpdate() {
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // Edits a copy, so typing and Backspace in one frame raise at most one onValueChanged.
  std::string edited = text_;
  for (std::size_t i = 0; i < Input::InputString().size(); ++i) {
    const char c = Input::InputString()[i];
    // Line breaks and control characters end or edit rather than type.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) edited.push_back(c);
  }
  if (Input::GetKeyDown("backspace") && !edited.empty()) edited.erase(CharStart(edited, edited.size()));
  SetText(std::move(edited));
  if (Input::GetKeyDown("return") || Input::GetKeyDown("enter")) DeactivateInputField();
}

void InputField::UpdateDisplay() {
  if (::Text* t = textComponent.Get()) {
    t->text = text_;
    t->richText = false;  // what the player types is shown as typed
  }
  if (Graphic* p = placeholder.Get()) p->stateAlpha = text_.empty() && !focused_ ? 1.0f : 0.0f;
}

void InputField::OnCreate() {
  // Applies the limit to the initial text without raising an event.
  text_ = Truncate(text_, characterLimit);
  UpdateDisplay();
}

// Code may have swapped the text widget; keep it showing the field's text.
void InputField::OnLateUpdate() { UpdateDisplay(); }

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Describe(Fields& f) {
  Selectable::Describe(f);
  f.Field("text", text_);
  f.Field("characterLimit", characterLimit);
  f.Field("textComponent", textComponent);
  f.Field("placeholder", placeholder);
  f.Field("onValueChanged", onValueChanged.bindings);
  f.Field("onEndEdit", onEndEdit.bindings);
}
