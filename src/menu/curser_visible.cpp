/*
 * Registers one method by name, which turns the mouse cursor on.
 */
#include "menu/curser_visible.h"

#include "platform/input/input.h"

void CurserVisible::Describe(Fields& f) { f.Method("SetCurserVisible", &CurserVisible::SetCurserVisible); }

void CurserVisible::SetCurserVisible() { Input::SetCursorVisible(true); }
