#pragma once
// A widget's rectangle, anchored to its parent's: anchors are fractions of the parent rectangle,
// the pivot a fraction of this one, positions and sizes in canvas units. The object's Transform
// still holds the hierarchy; its local scale scales the widget (and its children) about the pivot.
#include "platform/core/component.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"

class Canvas;

// A laid-out widget rectangle in canvas units, with the scale accumulated down the hierarchy.
struct WidgetLayout {
  Rect rect;
  Vector2 scale{1, 1};
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Rectangle in screen pixels (origin at the bottom-left) for the current screen size.
  Rect ScreenRect() const;
  // Rectangle in screen pixels for a screen of the given size.
  Rect ScreenRect(Vector2 screenSize) const;

  // Layout of a child given its parent's layout: the anchored rectangle, scaled about the pivot
  // by the object's local scale.
  WidgetLayout LayoutIn(const WidgetLayout& parent) const;

  void Describe(Fields& f) override;
};

// Layout of any object under a canvas (an object without a RectTransform fills its parent), in
// canvas units; `canvasOut` gets the root canvas (nullptr outside every canvas: then units are
// screen pixels).
WidgetLayout LayoutOfObject(const SceneObject& obj, Vector2 screenSize, const Canvas** canvasOut);
// Screen pixels per canvas unit for an object (1 outside every canvas).
float CanvasScaleOf(const SceneObject& obj, Vector2 screenSize);
// Screen-pixel rectangle of any object under a canvas.
Rect ScreenRectOfObject(const SceneObject& obj, Vector2 screenSize);
