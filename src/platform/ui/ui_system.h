#pragma once
// The widgets of one scene: its canvases, hit tests, the pointers (the mouse and each finger),
// keyboard focus and the open drop-down list.
//
// When events arrive: the UiService handles pointers once per frame in its BeginFrame, right
// after input and before physics and updates, so click, drag and value-change listeners run
// before this frame's OnUpdate. Without a UiService the scene system does the same
// work after the frame's updates (AfterUpdate), still once per frame. Typed text reaches the
// focused input field after the pointers.
//
// Hit tests: the topmost (last drawn) raycast-target graphic of an active, enabled widget under
// the pointer wins; its nearest selectable at or above it gets the events. A graphic with no
// interactable selectable above it still blocks what lies beneath.
#include <map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_system.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"

class Canvas;
class Graphic;
class Selectable;
class Dropdown;
class UiPainter;
class Scene;

class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene);

  // Screen size widgets lay out in (the input module's, in pixels).
  static Vector2 ScreenSize();

  // Canvases join on enable and leave on disable.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);

  // A graphic as drawn this frame.
  struct DrawItem {
    Graphic* graphic;
    Rect rect;    // screen pixels
    float scale;  // screen pixels per canvas unit
  };
  // Every visible graphic in draw order (canvases by sortingOrder, then hierarchy order).
  std::vector<DrawItem> Collect();
  // The topmost raycast-target graphic at a screen point, or nullptr.
  Graphic* Raycast(Vector2 screenPoint);
  // Whether a point is over a widget (a raycast target, or the open drop-down list).
  bool IsOverWidget(Vector2 screenPoint);
  // Whether the mouse (-1) or a finger is over a widget.
  bool IsPointerOverWidget(int fingerId);

  // Handles this frame's pointers and typed text (once per frame; later calls do nothing).
  void ProcessFrame();
  // Paints every canvas, then the focused field's caret and the open drop-down list.
  void Draw(UiPainter& painter);

  // Keyboard focus (input fields).
  Selectable* Focused() const;
  void SetFocus(Selectable* s);
  void ClearFocus(Selectable* s);
  // The open drop-down list (one at a time); `closing` only clears it if it is the open one.
  void SetExpandedDropdown(Dropdown* d, Dropdown* closing = nullptr);
  // A selectable going away: drop its presses, focus and open list.
  void Forget(Selectable* s);

  void AfterUpdate(float dt) override;
  void BeforeRender() override;

 private:
  struct Pointer {
    Ref<Selectable> pressed;
    Ref<Dropdown> listOwner;  // pressed on an entry of an open list
    int listItem = -1;
    Vector2 pressPosition;
    Vector2 position;
  };
  void Walk(const class SceneObject& obj, const struct WidgetLayout& layout, float k, std::vector<DrawItem>& out);
  Selectable* HandlerOf(Graphic* g) const;
  int ListItemAt(Dropdown* d, Vector2 p) const;
  void PointerDown(int id, Vector2 p);
  void PointerMove(int id, Vector2 p);
  void PointerUp(int id, Vector2 p, bool canceled);

  Scene& scene_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, Pointer> pointers_;
  Ref<Selectable> focused_;
  Ref<Dropdown> expanded_;
  bool processed_ = false;
};
