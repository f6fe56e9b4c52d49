/*
 * Answers the movement questions from the keyboard and a game pad. OnStart loads the key bindings
 * once, and each test then reads the input directly, keeping no state. Left and right are tested
 * separately, so both can be true at once.
 */
#include "player/player_movement_pc_keyboard.h"

#include "core/pref_keys.h"
#include "platform/input/input.h"
#include "platform/math/strings.h"

void PlayerMovementPCKeyboard::Describe(Fields& f) {
  PlayerMovementSuper::Describe(f);
  f.Field("LeftKey", LeftKey);
  f.Field("RightKey", RightKey);
  f.Field("ForwardKey", ForwardKey);
  f.Field("UpKey", UpKey);
}

void PlayerMovementPCKeyboard::OnStart() {
  SelfInitiate();
  GetInputKeys();
}

void PlayerMovementPCKeyboard::GetInputKeys() {
  // The letters given here apply when no binding is stored.
  LeftKey = ToLower(PrefKeys::LeftKey.Get("a"));
  RightKey = ToLower(PrefKeys::RightKey.Get("d"));
  ForwardKey = ToLower(PrefKeys::ForwardKey.Get("w"));
  UpKey = ToLower(PrefKeys::FlyKey.Get("k"));
}

// The arrows and a pad steer as well as the bound letters; rebinding a letter does not move them.
bool PlayerMovementPCKeyboard::IsMoveToLeft() {
  return Input::GetKey(LeftKey) || Input::GetKey(KeyCode::LeftArrow) || Input::GetAxisRaw("Pad Horizontal") < 0;
}
bool PlayerMovementPCKeyboard::IsMoveToRight() {
  return Input::GetKey(RightKey) || Input::GetKey(KeyCode::RightArrow) || Input::GetAxisRaw("Pad Horizontal") > 0;
}
// True only on the press itself, so a burst needs a new press, while the other directions last as
// long as they are held.
bool PlayerMovementPCKeyboard::IsMoveForward() { return Input::GetKeyDown(ForwardKey); }
bool PlayerMovementPCKeyboard::IsMoveUpward() { return Input::GetKey(UpKey) || Input::GetAxisRaw("Pad Vertical") > 0; }
