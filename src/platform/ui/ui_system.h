#pragma once
// The widgets of one scene: its canvases, hit tests, the pointers (the mouse and each finger),
// the navigation focus, the text-entry focus and the open drop-down list.
//
// When events arrive: the UiService handles pointers once per frame in its BeginFrame, right
// after input and before physics and updates, so click, drag and value-change listeners run
// before this frame's OnUpdate. Without a UiService the scene system does the same
// work after the frame's updates (AfterUpdate), still once per frame. Typed text reaches the
// field taking text after the pointers, and navigation commands come last.
//
// Hit tests: the topmost (last drawn) raycast-target graphic of an active, enabled widget under
// the pointer wins; its nearest selectable at or above it gets the events. A graphic with no
// interactable selectable above it still blocks what lies beneath.
//
// Navigation: the focus moves over the interactable selectables of the drawn canvases. Tab and
// Shift+Tab follow draw order (canvases by sortingOrder, each in hierarchy order) and wrap; the
// arrows go to the nearest widget that way on screen. Nothing has the focus until the first
// navigation command; a pointer press moves it to what it pressed and hides the ring until the
// next command. A focus that has gone hidden or non-interactable is dropped, and the next
// command starts again from the first widget shown. Escape is left to the game unless a list
// is open or a field takes text.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene_system.h"
#include "platform/math/vector2.h"
#include "platform/ui/focus_navigation.h"
#include "platform/ui/navigation_input.h"
#include "platform/ui/rect.h"

class Canvas;
class Graphic;
class SceneObject;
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
  // Paints every canvas, then the focus ring, the editing field's caret and the open drop-down
  // list.
  void Draw(UiPainter& painter);

  // The widget navigation acts on, or nullptr (none yet, or it went hidden).
  Selectable* NavigationFocus();
  // Whether the focus ring shows: navigation is in use and the focus is shown.
  bool FocusRingVisible();
  // The widgets navigation can reach now, in Tab order, with their screen rectangles.
  std::vector<NavTarget> NavigationTargets();
  // A field takes text or a list is open, or was at the start of this frame's handling.
  bool UsesKeyboard() const;

  // Text-entry focus (input fields).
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
  // Calls `visit` for every drawn object in draw order with its screen rectangle and scale.
  using ObjectVisitor = std::function<void(const SceneObject& obj, const Rect& screenRect, float scale)>;
  void VisitDrawn(const ObjectVisitor& visit);
  void Walk(const SceneObject& obj, const struct WidgetLayout& layout, float k, const ObjectVisitor& visit);
  void Navigate(NavCommands commands, bool typing);
  // The navigation focus with its rectangle, if it is shown and interactable.
  std::optional<NavTarget> ShownFocus();
  void DrawFocusRing(UiPainter& painter);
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
  Ref<Selectable> navFocus_;
  bool ringVisible_ = false;
  bool keyboardUsed_ = false;
  KeyboardNavigation keyboard_;
  bool processed_ = false;
};
