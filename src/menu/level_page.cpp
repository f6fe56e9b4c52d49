#include "menu/level_page.h"

RUNCUBE_REGISTER_COMPONENT(LevelPage);

void LevelPage::Describe(Fields& f) {
  f.Field("ParentPage", ParentPage);
  f.Field("page", page);
}
