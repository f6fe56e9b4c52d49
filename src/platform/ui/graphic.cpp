/*
 * Supplies the shared part of canvas graphics: their screen rectangle and a draw colour that
 * leaves the stored colour untouched.
 */
#include "platform/ui/graphic.h"

#include "platform/core/core.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

Rect Graphic::ScreenRect() const { return ScreenRectOfObject(*gameObject, UiSystem::ScreenSize()); }

Color Graphic::DrawColor() const {
  Color c = color * stateTint;
  c.a *= stateAlpha;
  return c;
}

void Graphic::Describe(Fields& f) {
  f.Field("color", color);
  f.Field("raycastTarget", raycastTarget);
}
