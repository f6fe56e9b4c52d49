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
  LeftKey = ToLower(PrefKeys::LeftKey.Get("a"));
  RightKey = ToLower(PrefKeys::RightKey.Get("d"));
  ForwardKey = ToLower(PrefKeys::ForwardKey.Get("w"));
  UpKey = ToLower(PrefKeys::FlyKey.Get("k"));
}

bool PlayerMovementPCKeyboard::IsMoveToLeft() { return Input::GetKey(LeftKey); }
bool PlayerMovementPCKeyboard::IsMoveToRight() { return Input::GetKey(RightKey); }
bool PlayerMovementPCKeyboard::IsMoveForward() { return Input::GetKeyDown(ForwardKey); }
bool PlayerMovementPCKeyboard::IsMoveUpward() { return Input::GetKey(UpKey); }
