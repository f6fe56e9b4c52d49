#include "menu/ui_individual_button.h"

#include "platform/ui/button.h"

void UI_individual_button::Describe(Fields& f) {
  f.Field("NextPage", NextPage);
  f.Field("parentPage", parentPage);
  f.Method("ToNextPage", &UI_individual_button::ToNextPage);
}

void UI_individual_button::OnCreate() {
  // A handle, not this: the button may outlive the component.
  if (Button* button = GetComponent<Button>()) {
    button->onClick.AddListener([self = Ref<UI_individual_button>(this)] {
      if (self) self->ToNextPage();
    });
  }
}

void UI_individual_button::OnStart() {
  // The button's own object is not examined: a button on a page's object leaves that page's parent.
  for (Transform* t = transform->Parent(); t; t = t->Parent()) {
    if (UI_individual_page* page = t->Owner()->GetComponent<UI_individual_page>()) {
      parentPage = page;
      return;
    }
  }
  Log::Warning("UI_individual_button: Unworkable button [" + gameObject->Name() +
               "] detected. No UI_individual_page component on any of its parent gameobjects.");
}

void UI_individual_button::ToNextPage() {
  if (UI_individual_page* from = parentPage.Get(); from && NextPage) from->GoToNextPage(NextPage.Get());
}
