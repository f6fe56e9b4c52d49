#pragma once
// A button that leaves its page for another one: a click hands over from the nearest page above
// the button to NextPage.
#include "menu/ui_individual_page.h"
#include "platform/core/core.h"

class UI_individual_button : public Component {
 public:
  // Page to open (scene data, or set by the level pages' generation).
  Ref<UI_individual_page> NextPage;
  // Nearest page above the button, found on the first frame.
  Ref<UI_individual_page> parentPage;

  // parentPage hands over to NextPage; nothing when either is unset.
  void ToNextPage();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
};
