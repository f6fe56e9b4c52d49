/*
 * Runs a scene's widgets: it walks the canvases in drawing order, and that one walk feeds
 * painting, hit tests and keyboard navigation, so they agree on what is on top. ProcessFrame turns
 * touches or the mouse into presses, drags and clicks, then lets the text field with the focus
 * read its keys, then applies navigation commands. Three separate references hold the text-entry
 * focus, the navigation focus and the open drop-down, and the open list takes precedence over the
 * widgets below it. BeforeRender re-arms ProcessFrame for the next frame.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_painter.h"

namespace {
UiSystem* ActiveUi() {
  Engine* e = Engine::Current();
  Scene* s = e ? e->ActiveScene() : nullptr;
  return s ? s->FindSystem<UiSystem>() : nullptr;
}

// Bands just outside the rectangle: an edge, the highlight colour, an edge. The edges contrast
// with the highlight, so the ring reads on light and dark backgrounds and widgets alike.
void PaintFocusRing(UiPainter& painter, const Rect& r, Color highlight, float scale) {
  // At scale 1, t is 4: the rectangles are grown by 5, 2 and -1 pixels and stroked 2, 4 and 2
  // thick. The minimum of 3 keeps the ring visible on small canvases.
  const float t = std::max(3.0f, 4.0f * scale);
  auto grow = [&r](float d) { return Rect{r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; };
  const float luminance = 0.2126f * highlight.r + 0.7152f * highlight.g + 0.0722f * highlight.b;
  const Color edge = luminance > 0.5f ? Color{0, 0, 0, 0.85f} : Color{1, 1, 1, 0.85f};
  painter.StrokeRect(grow(t * 1.25f), edge, t * 0.5f);
  painter.StrokeRect(grow(t * 0.5f), highlight, t);
  painter.StrokeRect(grow(-t * 0.25f), edge, t * 0.5f);
}
}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  // The answer is looked up through the engine on each call, so one provider serves every scene.
  Input::SetPointerOverWidgetProvider([](int fingerId) {
    UiSystem* ui = ActiveUi();
    return ui && ui->IsPointerOverWidget(fingerId);
  });
  Input::SetWidgetUsingKeyboardProvider([] {
    UiSystem* ui = ActiveUi();
    return ui && ui->UsesKeyboard();
  });
}

Vector2 UiSystem::ScreenSize() {
  const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
  if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
  // Stands in until the input reports a real size, so layout does not work with an empty screen.
  return {1280, 720};
}

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(c)) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  // Also drops entries whose canvas no longer exists.
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r.Get() || r.Get() == c; });
}

// Visits objects back to front: canvases by ascending sortingOrder, and within each one parents
// before children. Canvases of equal order keep the order they were added in, because the sort is
// stable.
void UiSystem::VisitDrawn(const ObjectVisitor& visit) {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& r : canvases_) {
    Canvas* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // A canvas inside another one is drawn as part of it.
    const Transform* p = c->transform->Parent();
    if (p && p->Owner()->GetComponentInParent<Canvas>()) continue;
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const Vector2 screen = ScreenSize();
  for (Canvas* c : roots) {
    WidgetLayout root;
    const Vector2 size = c->SizeFor(screen);
    root.rect = {0, 0, size.x, size.y};
    Walk(*c->gameObject, root, c->ScaleFactorFor(screen), visit);
  }
}

// Layout stays in canvas units on the way down and is scaled only for the visitor: a width of 100
// at k = 2 is reported as 200 pixels. An inactive object hides its whole subtree.
void UiSystem::Walk(const SceneObject& obj, const WidgetLayout& layout, float k, const ObjectVisitor& visit) {
  if (!obj.ActiveInHierarchy()) return;
  visit(obj, {layout.rect.x * k, layout.rect.y * k, layout.rect.width * k, layout.rect.height * k}, k);
  for (const Transform* child : obj.transform.Children()) {
    const SceneObject& co = *child->Owner();
    const RectTransform* rt = co.GetComponent<RectTransform>();
    // An object without a RectTransform passes its parent's layout on unchanged, so plain grouping
    // objects do not disturb their children.
    Walk(co, rt ? rt->LayoutIn(layout) : layout, k, visit);
  }
}

// Besides listing the graphics, this refreshes their state tints, so Draw sees the current pressed
// and disabled states.
std::vector<UiSystem::DrawItem> UiSystem::Collect() {
  std::vector<DrawItem> out;
  VisitDrawn([&out](const SceneObject& obj, const Rect& screenRect, float k) {
    for (const auto& comp : obj.Components()) {
      if (auto* s = dynamic_cast<Selectable*>(comp.get())) {
        if (!s->Enabled()) continue;
        if (Graphic* g = s->TargetGraphic()) {
          // Disabled wins over pressed, so a widget switched off while held looks disabled at
          // once.
          g->stateTint = !s->interactable ? s->disabledColor : s->IsPressed() ? s->pressedColor : s->normalColor;
        }
      }
    }
    for (const auto& comp : obj.Components()) {
      if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->Enabled()) out.push_back({g, screenRect, k});
    }
  });
  return out;
}

// The drawing order of this list is also the order in which Next and Previous step through the
// widgets.
std::vector<NavTarget> UiSystem::NavigationTargets() {
  std::vector<NavTarget> out;
  VisitDrawn([&out](const SceneObject& obj, const Rect& screenRect, float) {
    for (const auto& comp : obj.Components()) {
      if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->IsInteractable()) out.push_back({s, screenRect});
    }
  });
  return out;
}

Graphic* UiSystem::Raycast(Vector2 p) {
  const std::vector<DrawItem> items = Collect();
  // Last drawn is topmost, so the search runs from the back of the list.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // Fully transparent graphics (a hidden check mark) still block, as their rectangle is there.
    if (it->graphic->raycastTarget && it->rect.Contains(p)) return it->graphic;
  }
  return nullptr;
}

int UiSystem::ListItemAt(Dropdown* d, Vector2 p) const {
  if (!d) return -1;
  const std::vector<Rect> items = d->ItemRects();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

bool UiSystem::IsOverWidget(Vector2 p) { return ListItemAt(expanded_.Get(), p) >= 0 || Raycast(p) != nullptr; }

bool UiSystem::IsPointerOverWidget(int fingerId) {
  if (fingerId < 0) return IsOverWidget(Input::MousePosition());
  for (const Touch& t : Input::Touches())
    if (t.fingerId == fingerId) return IsOverWidget(t.position);
  return false;
}

Selectable* UiSystem::HandlerOf(Graphic* g) const {
  for (const Transform* t = g->transform; t; t = t->Parent()) {
    for (const auto& comp : t->Owner()->Components()) {
      // Accepts a non-interactable widget, so that it stops the event instead of letting a parent
      // receive it. A disabled one is passed over.
      if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->IsActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

void UiSystem::ProcessFrame() {
  // UiService::BeginFrame and AfterUpdate both call this; the flag makes the later call do nothing
  // until BeforeRender clears it.
  if (processed_) return;
  processed_ = true;
  const std::vector<Touch>& touches = Input::Touches();
  if (!touches.empty()) {
    // On phones the first touch also drives the mouse; count it once, as the finger.
    if (pointers_.count(-1)) PointerUp(-1, Input::MousePosition(), true);
    // Iterates over a copy, so a handler that leads to a change of the touch list cannot
    // invalidate the loop.
    const std::vector<Touch> frame = touches;
    for (const Touch& t : frame) {
      switch (t.phase) {
        case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: PointerMove(t.fingerId, t.position); break;
        case TouchPhase::Ended: PointerUp(t.fingerId, t.position, false); break;
        case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, true); break;
      }
    }
  } else {
    // Fingers that vanished without an end are released without a click.
    std::vector<int> stale;
    // Ids are gathered first because PointerUp erases from pointers_, which must not happen while
    // iterating over it.
    for (const auto& [id, p] : pointers_)
      if (id >= 0) stale.push_back(id);
    for (int id : stale) PointerUp(id, pointers_[id].position, true);
    const Vector2 m = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) PointerDown(-1, m);
    if (Input::GetMouseButton(0)) PointerMove(-1, m);
    if (Input::GetMouseButtonUp(0)) PointerUp(-1, m, false);
  }
  // Judged before the field sees its keys: the Return or Escape that ends an entry is still the
  // field's, not a submit or a page's back.
  const bool typing = focused_.Get() != nullptr;
  // Noted before the keys are handled and combined again afterwards, so the keyboard counts as
  // used in the frame that closes a field or list as well as in the one that opens it.
  keyboardUsed_ = typing || expanded_.Get() != nullptr;
  NavCommands commands = keyboard_.Read(Time::UnscaledDeltaTime(), typing);
  commands |= ReadNavCommandSources();
  if (Selectable* f = focused_.Get()) f->FocusedUpdate();
  Navigate(commands, typing);
  keyboardUsed_ = keyboardUsed_ || focused_.Get() || expanded_.Get();
}

void UiSystem::Navigate(NavCommands commands, bool typing) {
  if (commands.Empty()) return;
  if (typing) {
    // The field kept its letters, Space, arrows and Return; Escape, Tab or a pad's confirm end
    // the entry, and Tab goes on to the next widget.
    Selectable* f = focused_.Get();
    const bool steps = commands.Has(NavCommand::Next) || commands.Has(NavCommand::Previous);
    if (f && (steps || commands.Has(NavCommand::Submit) || commands.Has(NavCommand::Cancel))) {
      // Cleared before OnDeselect, so code called from there already sees no text-entry focus.
      focused_.Reset();
      f->OnDeselect();
      // Navigation resumes from the field, so Tab steps to its neighbour.
      navFocus_ = f;
    }
    // A confirm that ended the entry stops here and does not also submit the field. The same goes
    // for commands left over when the field gave up its focus in FocusedUpdate.
    if (!steps) return;
  } else if (Dropdown* d = expanded_.Get()) {
    // The open list holds the keyboard until it closes.
    for (NavCommand c : {NavCommand::Up, NavCommand::Down, NavCommand::Submit, NavCommand::Cancel}) {
      if (commands.Has(c)) d->ListCommand(c);
    }
    if (commands.Moves()) ringVisible_ = true;
    return;
  }

  const std::vector<NavTarget> targets = NavigationTargets();
  const int count = static_cast<int>(targets.size());
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (targets[i].selectable == navFocus_.Get()) at = i;
  }
  if (at < 0) {
    // Nothing shown has the focus: the first move only shows where it starts.
    navFocus_.Reset();
    if (!commands.Moves() || count == 0) return;
    // Previous on its own starts at the last widget, other moves at the first.
    const bool backwards = commands.Has(NavCommand::Previous) && !commands.Has(NavCommand::Next);
    navFocus_ = targets[backwards ? count - 1 : 0].selectable;
    ringVisible_ = true;
    return;
  }
  // Enter acts only on a focus the player can see.
  const bool submit = commands.Has(NavCommand::Submit) && ringVisible_;
  if (commands.Moves()) ringVisible_ = true;
  for (NavCommand d : {NavCommand::Up, NavCommand::Down, NavCommand::Left, NavCommand::Right}) {
    // A widget that uses the arrow keeps the focus, as a slider does with Left and Right.
    // Otherwise the focus moves if a neighbour is found, and a second direction continues from
    // there.
    if (!commands.Has(d) || targets[at].selectable->OnMove(d)) continue;
    if (const int to = FindInDirection(targets, at, d); to >= 0) at = to;
  }
  if (commands.Has(NavCommand::Next)) at = (at + 1) % count;
  // Adding count before the remainder avoids a negative index: with 5 widgets, 0 goes back to 4.
  if (commands.Has(NavCommand::Previous)) at = (at + count - 1) % count;
  Selectable* s = targets[at].selectable;
  navFocus_ = s;
  if (submit) s->OnSubmit();
}

void UiSystem::PointerDown(int id, Vector2 p) {
  // A second press with an id still held means its release was missed, so the old press is
  // cancelled and pressCount_ stays balanced.
  if (pointers_.count(id)) PointerUp(id, p, true);
  Pointer& ptr = pointers_[id];
  ptr.pressPosition = ptr.position = p;
  if (Dropdown* d = expanded_.Get()) {
    const int item = ListItemAt(d, p);
    if (item >= 0) {
      ptr.listOwner = d;
      ptr.listItem = item;
    } else {
      // A press outside an open list only closes it.
      d->Hide();
    }
    // The press is used up by the list in both cases. No widget is recorded as pressed, so the
    // release cannot click what lies beneath.
    return;
  }
  Graphic* g = Raycast(p);
  Selectable* s = g ? HandlerOf(g) : nullptr;
  // Pressing anything other than the field ends the entry, even empty space or a non-interactable
  // widget.
  if (Selectable* f = focused_.Get(); f && f != s) {
    focused_.Reset();
    f->OnDeselect();
  }
  // The focus follows the pointer, but the ring waits for the next navigation command.
  ringVisible_ = false;
  navFocus_ = s && s->IsInteractable() ? s : nullptr;
  if (!s || !s->IsInteractable()) return;
  ptr.pressed = s;
  // A count rather than a flag, as several fingers may hold one widget. It rises before the
  // handler runs, so IsPressed is already true there.
  ++s->pressCount_;
  s->OnPointerDown({id, p, p});
}

void UiSystem::PointerMove(int id, Vector2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A pointer held still sends no drags.
  const bool moved = it->second.position != p;
  it->second.position = p;
  Selectable* s = it->second.pressed.Get();
  if (moved && s && s->IsInteractable()) s->OnDrag({id, p, it->second.pressPosition});
}

void UiSystem::PointerUp(int id, Vector2 p, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before any callback, so a handler that re-enters finds the pointer already
  // released.
  const Pointer ptr = it->second;
  pointers_.erase(it);
  if (Dropdown* d = ptr.listOwner.Get()) {
    // An entry is picked only if the release lands on the one that was pressed; sliding to another
    // picks nothing.
    if (!canceled && d->IsExpanded() && ListItemAt(d, p) == ptr.listItem) d->PickItem(ptr.listItem);
    return;
  }
  Selectable* s = ptr.pressed.Get();
  if (!s) return;
  s->pressCount_ = std::max(0, s->pressCount_ - 1);
  const PointerEvent e{id, p, ptr.pressPosition};
  s->OnPointerUp(e);
  // OnPointerUp has run by now even for a cancelled press, so widgets can end their pressed state.
  // Interactability is checked again because that handler may have changed it.
  if (canceled || !s->IsInteractable()) return;
  Graphic* g = Raycast(p);
  // Compares handlers, not graphics: pressing a button's background and releasing on its label is
  // still a click.
  if (g && HandlerOf(g) == s) s->OnPointerClick(e);
}

// The focus counts only while its widget is among the current targets. navFocus_ is left alone
// here, so a widget hidden briefly can show its focus again.
std::optional<NavTarget> UiSystem::ShownFocus() {
  if (Selectable* s = navFocus_.Get()) {
    for (const NavTarget& t : NavigationTargets()) {
      if (t.selectable == s) return t;
    }
  }
  return std::nullopt;
}

Selectable* UiSystem::NavigationFocus() {
  const std::optional<NavTarget> t = ShownFocus();
  return t ? t->selectable : nullptr;
}

bool UiSystem::FocusRingVisible() { return ringVisible_ && NavigationFocus(); }

bool UiSystem::UsesKeyboard() const { return keyboardUsed_ || focused_.Get() || expanded_.Get(); }

Selectable* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::SetFocus(Selectable* s) {
  Selectable* old = focused_.Get();
  if (old == s) return;
  // Switched before OnDeselect, so if the old widget calls ClearFocus on itself there, the new
  // focus is kept.
  focused_ = s;
  if (old) old->OnDeselect();
}

// Does nothing unless s holds the focus, and does not call OnDeselect.
void UiSystem::ClearFocus(Selectable* s) {
  if (focused_.Get() == s) focused_.Reset();
}

void UiSystem::SetExpandedDropdown(Dropdown* d, Dropdown* closing) {
  if (!d) {
    // A list that closes late must not clear the one that replaced it, so a given closing has to
    // match.
    if (!closing || expanded_.Get() == closing) expanded_.Reset();
    return;
  }
  Dropdown* old = expanded_.Get();
  // Replaced before the old list is hidden, so a closing report from it no longer matches and
  // leaves d open.
  expanded_ = d;
  if (old && old != d) old->Hide();
}

void UiSystem::Forget(Selectable* s) {
  for (auto& [id, p] : pointers_) {
    // The pointer entry stays with an empty press, so its later moves and release reach no widget.
    if (p.pressed.Get() == s) p.pressed.Reset();
  }
  if (focused_.Get() == s) focused_.Reset();
  if (navFocus_.Get() == s) navFocus_.Reset();
}

void UiSystem::AfterUpdate(float) { ProcessFrame(); }

void UiSystem::BeforeRender() { processed_ = false; }

void UiSystem::Draw(UiPainter& painter) {
  const std::vector<DrawItem> items = Collect();
  for (const DrawItem& it : items) {
    // Invisible graphics are skipped only here; Raycast still counts them.
    if (it.graphic->DrawColor().a > 0) it.graphic->Draw(painter, it.rect, it.scale);
  }
  DrawFocusRing(painter);
  // The caret of the field being edited, blinking twice a second.
  if (auto* field = dynamic_cast<InputField*>(focused_.Get())) {
    const Text* t = field->textComponent.Get();
    // The parity of half seconds: 0.3 s gives 0 and shows the caret, 0.7 s gives 1 and hides it.
    const auto blinkOn = static_cast<long long>(Time::RealtimeSinceStartup() * 2.0) % 2 == 0;
    if (t && t->IsActiveAndEnabled() && blinkOn) {
      for (const DrawItem& it : items) {
        if (it.graphic != t) continue;
        const auto lines = t->Layout(it.rect, it.scale);
        const float px = static_cast<float>(t->fontSize) * it.scale;
        // The caret stands after the last line, or at the rectangle's top-left corner when there
        // are no lines.
        Vector2 top = lines.empty() ? Vector2{it.rect.x, it.rect.YMax()} : lines.back().topLeft;
        if (!lines.empty()) top.x += lines.back().line.width;
        painter.FillRect({top.x + 1, top.y - px, std::max(1.0f, it.scale * 2), px}, t->color);
      }
    }
  }
  if (Dropdown* d = expanded_.Get()) {
    // Painted last to cover the widgets, matching the input side, where list entries are tested
    // before graphics.
    d->DrawList(painter, 1);
    const std::vector<Rect> entries = d->ItemRects();
    const int h = d->Highlighted();
    if (ringVisible_ && h >= 0 && h < static_cast<int>(entries.size())) {
      PaintFocusRing(painter, entries[h], d->highlightedColor, CanvasScaleOf(*d->gameObject, ScreenSize()));
    }
  }
}

void UiSystem::DrawFocusRing(UiPainter& painter) {
  if (!ringVisible_) return;
  if (const std::optional<NavTarget> t = ShownFocus()) {
    const Selectable& s = *t->selectable;
    PaintFocusRing(painter, t->rect, s.highlightedColor, CanvasScaleOf(*s.gameObject, ScreenSize()));
  }
}
