/*
 * Switches menu pages by activating and deactivating their objects, with a flag that holds for one
 * hand-over.
 */
#include "menu/ui_individual_page.h"

void UI_individual_page::Describe(Fields& f) {
  f.Field("keep_displaying", keep_displaying);
  f.Method("KeepDisplay", &UI_individual_page::KeepDisplay);
  f.Method("DeactivatePage", &UI_individual_page::DeactivatePage);
}

void UI_individual_page::GoToNextPage(UI_individual_page* NextPage) {
  if (NextPage) NextPage->gameObject->SetActive(true);
  // With a null NextPage this page is still hidden, unless KeepDisplay was called beforehand.
  if (!keep_displaying) gameObject->SetActive(false);
  keep_displaying = false;
}

void UI_individual_page::KeepDisplay() { keep_displaying = true; }

void UI_individual_page::DeactivatePage() { gameObject->SetActive(false); }
