#pragma once
// Base of everything a canvas draws (texts, images). Only raycast targets take part in hit
// tests, and only while active and enabled.
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"

class UiPainter;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Screen-pixel rectangle (origin bottom-left) for the current screen size.
  Rect ScreenRect() const;

  // Colour multiplier set by a selectable that uses this graphic (pressed, disabled tints).
  Color stateTint = Color::White();
  // Extra alpha (a toggle hides its check mark with 0).
  float stateAlpha = 1;

  // Draws into the painter; `rect` is in screen pixels, `scale` screen pixels per canvas unit.
  virtual void Draw(UiPainter& painter, const Rect& rect, float scale) const = 0;
  // The colour after tints.
  Color DrawColor() const;

  void Describe(Fields& f) override;
};
