/*
 * Computes widget rectangles by recursing from an object up to its root canvas, or to the top of
 * the hierarchy, then applying each RectTransform on the way back down. Layout stays in canvas
 * units; the screen functions multiply by the root canvas's scale factor at the end. No result is
 * cached here, so each call walks the ancestors again.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/core.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

WidgetLayout RectTransform::LayoutIn(const WidgetLayout& parent) const {
  const Rect& p = parent.rect;
  const Vector2 s = parent.scale;
  const Vector2 aMin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
  const Vector2 aMax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
  // Offsets and sizes are in this widget's units, so the scale inherited from above applies.
  Vector2 size{aMax.x - aMin.x + sizeDelta.x * s.x, aMax.y - aMin.y + sizeDelta.y * s.y};
  // The pivot's resting point lies between the anchors. With default fields in an 800x600 parent
  // it is (400, 300), giving the rectangle (350, 250, 100, 100); a local scale of 2 makes that
  // (300, 200, 200, 200), still centred there.
  const Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  const Vector2 pivotPos{ref.x + anchoredPosition.x * s.x, ref.y + anchoredPosition.y * s.y};
  const Vector3 ls = transform->LocalScale();
  size.x *= ls.x;
  size.y *= ls.y;
  WidgetLayout out;
  out.rect = {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
  out.scale = {s.x * ls.x, s.y * ls.y};
  return out;
}

WidgetLayout LayoutOfObject(const SceneObject& obj, Vector2 screenSize, const Canvas** canvasOut) {
  const Canvas* canvas = obj.GetComponent<Canvas>();
  const Transform* parentT = obj.transform.Parent();
  // A canvas below another one is laid out like an ordinary widget, so only the outermost sets the
  // size and units.
  const bool nestedCanvas = canvas && parentT && parentT->Owner()->GetComponentInParent<Canvas>();
  if (canvas && !nestedCanvas) {
    // A root canvas covers the screen whatever its own RectTransform says.
    if (canvasOut) *canvasOut = canvas;
    WidgetLayout root;
    const Vector2 size = canvas->SizeFor(screenSize);
    root.rect = {0, 0, size.x, size.y};
    return root;
  }
  WidgetLayout parent;
  if (parentT) {
    // The recursion carries canvasOut along; whichever call ends it fills it in.
    parent = LayoutOfObject(*parentT->Owner(), screenSize, canvasOut);
  } else {
    if (canvasOut) *canvasOut = nullptr;
    parent.rect = {0, 0, screenSize.x, screenSize.y};
  }
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  return rt ? rt->LayoutIn(parent) : parent;
}

float CanvasScaleOf(const SceneObject& obj, Vector2 screenSize) {
  const Canvas* canvas = nullptr;
  LayoutOfObject(obj, screenSize, &canvas);
  return canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f;
}

Rect ScreenRectOfObject(const SceneObject& obj, Vector2 screenSize) {
  const Canvas* canvas = nullptr;
  Rect r = LayoutOfObject(obj, screenSize, &canvas).rect;
  const float k = canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f;
  // Canvas and screen share the bottom-left origin, so scaling alone converts: at factor 2, x 350
  // becomes 700.
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Rect RectTransform::ScreenRect(Vector2 screenSize) const { return ScreenRectOfObject(*gameObject, screenSize); }

Rect RectTransform::ScreenRect() const { return ScreenRect(UiSystem::ScreenSize()); }

void RectTransform::Describe(Fields& f) {
  f.Field("anchorMin", anchorMin);
  f.Field("anchorMax", anchorMax);
  f.Field("pivot", pivot);
  f.Field("anchoredPosition", anchoredPosition);
  f.Field("sizeDelta", sizeDelta);
}
