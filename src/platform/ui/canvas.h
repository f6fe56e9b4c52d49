#pragma once
// Root of a widget tree: a screen-space overlay laid out in reference pixels and scaled to the
// screen. Canvases draw in sortingOrder (higher on top), ties in hierarchy order.
#include "platform/core/component.h"
#include "platform/math/vector2.h"

class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920, 1080};
  // 0 matches the screen's width to the reference width, 1 the height, between blends them.
  float matchWidthOrHeight = 0;
  // Used by ConstantPixelSize.
  float scaleFactor = 1;
  int sortingOrder = 0;

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFactorFor(Vector2 screenSize) const;
  // The canvas's own size in canvas units for a screen of this size.
  Vector2 SizeFor(Vector2 screenSize) const;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};
