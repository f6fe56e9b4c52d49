#include "menu/menu_back_key.h"

#include <vector>

#include "core/input_manager.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace {
// Sorting order of the canvas a widget is drawn in (the outermost one).
int SortingOrderOf(const SceneObject& obj) {
  const Canvas* root = nullptr;
  for (const Transform* t = &obj.transform; t; t = t->Parent()) {
    if (const Canvas* c = t->Owner()->GetComponent<Canvas>()) root = c;
  }
  return root ? root->sortingOrder : 0;
}

// The page's back button: the shallowest object named "Back" below it.
Button* BackButtonOf(const SceneObject& page) {
  std::vector<const Transform*> level{&page.transform};
  while (!level.empty()) {
    std::vector<const Transform*> next;
    for (const Transform* t : level) {
      for (const Transform* child : t->Children()) {
        if (child->Owner()->Name() == "Back") return child->Owner()->GetComponent<Button>();
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

// The visible page drawn last: canvases by sorting order, then hierarchy order.
UI_individual_page* TopPage() {
  UI_individual_page* top = nullptr;
  int topOrder = 0;
  for (UI_individual_page* page : FindObjectsOfType<UI_individual_page>()) {
    const int order = SortingOrderOf(*page->gameObject);
    if (!top || order >= topOrder) {
      top = page;
      topOrder = order;
    }
  }
  return top;
}
}  // namespace

void MenuBackKey::Describe(Fields& f) {
  f.Field("FrontPage", FrontPage);
  f.Field("QuitConfirm", QuitConfirm);
  f.Method("GoBack", &MenuBackKey::GoBack);
  f.Method("AskToQuit", &MenuBackKey::AskToQuit);
}

void MenuBackKey::OnUpdate() {
  // A field taking text or an open list uses Escape itself.
  // A pad's Back (or "b") goes back as Escape does.
  const bool back = Input::GetKeyDown("escape") || Input::GetPadButtonDown(PadButton::Back) ||
                    Input::GetPadButtonDown(PadButton::B);
  if (back && !Input::IsWidgetUsingKeyboard()) GoBack();
}

void MenuBackKey::GoBack() {
  // The cube is still opening.
  if (InputManager* input = FindObjectOfType<InputManager>(); input && input->InProcess) return;
  UI_individual_page* page = TopPage();
  if (!page) return;
  if (Button* back = BackButtonOf(*page->gameObject); back && back->IsInteractable()) {
    back->onClick.Invoke();
    return;
  }
  if (page == FrontPage.Get()) AskToQuit();
}

void MenuBackKey::AskToQuit() {
  // In place of the front page, not over it: the keyboard's focus reaches only the question.
  if (!FrontPage || !QuitConfirm) return;
  FrontPage->GoToNextPage(QuitConfirm.Get());
  // The front page's intro hides the cursor until its end, which leaving the page cuts short.
  Input::SetCursorVisible(true);
}
