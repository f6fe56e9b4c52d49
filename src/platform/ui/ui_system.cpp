#include "platform/ui/ui_system.h"

#include <algorithm>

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
}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  // The answer is looked up through the engine on each call, so one provider serves every scene.
  Input::SetPointerOverWidgetProvider([](int fingerId) {
    UiSystem* ui = ActiveUi();
    return ui && ui->IsPointerOverWidget(fingerId);
  });
}

Vector2 UiSystem::ScreenSize() {
  const int w = Input::ScreenWidth(), h = Input::ScreenHeight();
  if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
  return {1280, 720};
}

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(c)) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r.Get() || r.Get() == c; });
}

std::vector<UiSystem::DrawItem> UiSystem::Collect() {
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
  std::vector<DrawItem> out;
  for (Canvas* c : roots) {
    WidgetLayout root;
    const Vector2 size = c->SizeFor(screen);
    root.rect = {0, 0, size.x, size.y};
    Walk(*c->gameObject, root, c->ScaleFactorFor(screen), out);
  }
  return out;
}

void UiSystem::Walk(const SceneObject& obj, const WidgetLayout& layout, float k, std::vector<DrawItem>& out) {
  if (!obj.ActiveInHierarchy()) return;
  for (const auto& comp : obj.Components()) {
    if (auto* s = dynamic_cast<Selectable*>(comp.get())) {
      if (!s->Enabled()) continue;
      if (Graphic* g = s->TargetGraphic()) {
        g->stateTint = !s->interactable ? s->disabledColor : s->IsPressed() ? s->pressedColor : s->normalColor;
      }
    }
  }
  const Rect screenRect{layout.rect.x * k, layout.rect.y * k, layout.rect.width * k, layout.rect.height * k};
  for (const auto& comp : obj.Components()) {
    if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->Enabled()) out.push_back({g, screenRect, k});
  }
  for (const Transform* child : obj.transform.Children()) {
    const SceneObject& co = *child->Owner();
    const RectTransform* rt = co.GetComponent<RectTransform>();
    Walk(co, rt ? rt->LayoutIn(layout) : layout, k, out);
  }
}

Graphic* UiSystem::Raycast(Vector2 p) {
  const std::vector<DrawItem> items = Collect();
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
      if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->IsActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

void UiSystem::ProcessFrame() {
  if (processed_) return;
  processed_ = true;
  const std::vector<Touch>& touches = Input::Touches();
  if (!touches.empty()) {
    // On phones the first touch also drives the mouse; count it once, as the finger.
    if (pointers_.count(-1)) PointerUp(-1, Input::MousePosition(), true);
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
    for (const auto& [id, p] : pointers_)
      if (id >= 0) stale.push_back(id);
    for (int id : stale) PointerUp(id, pointers_[id].position, true);
    const Vector2 m = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) PointerDown(-1, m);
    if (Input::GetMouseButton(0)) PointerMove(-1, m);
    if (Input::GetMouseButtonUp(0)) PointerUp(-1, m, false);
  }
  if (Selectable* f = focused_.Get()) f->FocusedUpdate();
}

void UiSystem::PointerDown(int id, Vector2 p) {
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
    return;
  }
  Graphic* g = Raycast(p);
  Selectable* s = g ? HandlerOf(g) : nullptr;
  if (Selectable* f = focused_.Get(); f && f != s) {
    focused_.Reset();
    f->OnDeselect();
  }
  if (!s || !s->IsInteractable()) return;
  ptr.pressed = s;
  ++s->pressCount_;
  s->OnPointerDown({id, p, p});
}

void UiSystem::PointerMove(int id, Vector2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const bool moved = it->second.position != p;
  it->second.position = p;
  Selectable* s = it->second.pressed.Get();
  if (moved && s && s->IsInteractable()) s->OnDrag({id, p, it->second.pressPosition});
}

void UiSystem::PointerUp(int id, Vector2 p, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const Pointer ptr = it->second;
  pointers_.erase(it);
  if (Dropdown* d = ptr.listOwner.Get()) {
    if (!canceled && d->IsExpanded() && ListItemAt(d, p) == ptr.listItem) d->PickItem(ptr.listItem);
    return;
  }
  Selectable* s = ptr.pressed.Get();
  if (!s) return;
  s->pressCount_ = std::max(0, s->pressCount_ - 1);
  const PointerEvent e{id, p, ptr.pressPosition};
  s->OnPointerUp(e);
  if (canceled || !s->IsInteractable()) return;
  Graphic* g = Raycast(p);
  if (g && HandlerOf(g) == s) s->OnPointerClick(e);
}

Selectable* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::SetFocus(Selectable* s) {
  Selectable* old = focused_.Get();
  if (old == s) return;
  focused_ = s;
  if (old) old->OnDeselect();
}

void UiSystem::ClearFocus(Selectable* s) {
  if (focused_.Get() == s) focused_.Reset();
}

void UiSystem::SetExpandedDropdown(Dropdown* d, Dropdown* closing) {
  if (!d) {
    if (!closing || expanded_.Get() == closing) expanded_.Reset();
    return;
  }
  Dropdown* old = expanded_.Get();
  expanded_ = d;
  if (old && old != d) old->Hide();
}

void UiSystem::Forget(Selectable* s) {
  for (auto& [id, p] : pointers_) {
    if (p.pressed.Get() == s) p.pressed.Reset();
  }
  if (focused_.Get() == s) focused_.Reset();
}

void UiSystem::AfterUpdate(float) { ProcessFrame(); }

void UiSystem::BeforeRender() { processed_ = false; }

void UiSystem::Draw(UiPainter& painter) {
  const std::vector<DrawItem> items = Collect();
  for (const DrawItem& it : items) {
    if (it.graphic->DrawColor().a > 0) it.graphic->Draw(painter, it.rect, it.scale);
  }
  // The caret of the field being edited, blinking twice a second.
  if (auto* field = dynamic_cast<InputField*>(focused_.Get())) {
    const Text* t = field->textComponent.Get();
    const auto blinkOn = static_cast<long long>(Time::RealtimeSinceStartup() * 2.0) % 2 == 0;
    if (t && t->IsActiveAndEnabled() && blinkOn) {
      for (const DrawItem& it : items) {
        if (it.graphic != t) continue;
        const auto lines = t->Layout(it.rect, it.scale);
        const float px = static_cast<float>(t->fontSize) * it.scale;
        Vector2 top = lines.empty() ? Vector2{it.rect.x, it.rect.YMax()} : lines.back().topLeft;
        if (!lines.empty()) top.x += lines.back().line.width;
        painter.FillRect({top.x + 1, top.y - px, std::max(1.0f, it.scale * 2), px}, t->color);
      }
    }
  }
  if (Dropdown* d = expanded_.Get()) d->DrawList(painter, 1);
}
