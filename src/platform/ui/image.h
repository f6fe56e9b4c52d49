#pragma once
// A coloured rectangle, or a picture (PNG by resource path) tinted by the colour.
#include <string>

#include "platform/ui/graphic.h"

class Image : public Graphic {
 public:
  // Resource path of the picture ("UI/Button"); empty draws a plain rectangle.
  std::string sprite;

  void Draw(UiPainter& painter, const Rect& rect, float scale) const override;
  void Describe(Fields& f) override;
};
