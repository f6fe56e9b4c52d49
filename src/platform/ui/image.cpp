/*
 * Draws a plain rectangle when no sprite is set, otherwise the picture, both in the tinted colour.
 */
#include "platform/ui/image.h"

#include "platform/core/core.h"
#include "platform/ui/ui_painter.h"

void Image::Draw(UiPainter& painter, const Rect& rect, float) const {
  if (sprite.empty()) painter.FillRect(rect, DrawColor());
  else painter.Image(rect, sprite, DrawColor());
}

void Image::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("sprite", sprite);
}
