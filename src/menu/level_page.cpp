/*
 * Only registers the page's number and parent as named fields.
 */
#include "menu/level_page.h"

void LevelPage::Describe(Fields& f) {
  f.Field("ParentPage", ParentPage);
  f.Field("page", page);
}
