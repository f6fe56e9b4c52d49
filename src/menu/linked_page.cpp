/*
 * Switches the linked page on or off; with no page set, both methods do nothing.
 */
#include "menu/linked_page.h"

void LinkedPage::Describe(Fields& f) {
  f.Field("page", page);
  f.Method("ShowLinkedPage", &LinkedPage::ShowLinkedPage);
  f.Method("HideLinkedPage", &LinkedPage::HideLinkedPage);
}

void LinkedPage::ShowLinkedPage() {
  if (page) page->SetActive(true);
}

void LinkedPage::HideLinkedPage() {
  if (page) page->SetActive(false);
}
