#pragma once
// A menu page that hands over to another page: shows the next one and hides itself, unless it was
// asked to stay visible for this one hand-over.
#include "platform/core/core.h"

class UI_individual_page : public Component {
 public:
  // Stay visible at the next hand-over (once).
  bool keep_displaying = false;

  // Shows NextPage's object; hides this page's object unless keep_displaying; clears it.
  void GoToNextPage(UI_individual_page* NextPage);
  // The next hand-over leaves this page visible.
  void KeepDisplay();
  // Hides this page's object.
  void DeactivatePage();

  void Describe(Fields& f) override;
};
