#pragma once
// Escape (or a pad's Back) in the menu: goes back from the page on top (presses its "Back" button) and on the front
// page asks before quitting; a field taking text or an open list keeps Escape for itself.
#include "menu/ui_individual_page.h"
#include "platform/core/core.h"

class MenuBackKey : public Component {
 public:
  Ref<UI_individual_page> FrontPage;
  // The question before quitting; its "Back" button returns to the front page.
  Ref<UI_individual_page> QuitConfirm;

  // What Escape does.
  void GoBack();
  // Shows the question before quitting in place of the front page.
  void AskToQuit();

  void Describe(Fields& f) override;
  void OnUpdate() override;
};
