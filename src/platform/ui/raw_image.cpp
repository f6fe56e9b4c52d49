/*
 * Draws the texture tinted by the widget's colour, or a plain rectangle of that colour while none
 * is set.
 */
#include "platform/ui/raw_image.h"

#include "platform/core/fields.h"
#include "platform/ui/ui_painter.h"

void RawImage::Draw(UiPainter& painter, const Rect& rect, float) const {
  if (texture) painter.Texture(rect, *texture, color);
  else painter.FillRect(rect, color);
}

void RawImage::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("texture", texture);
}

