/*
 * Polls the player's skill state each frame and rewrites the text only when that state differs
 * from the last one shown.
 */
#include "skills/skill_hint.h"

#include "core/hub.h"
#include "platform/ui/text.h"
#include "skills/skills.h"

void SkillHint::Describe(Fields& f) {
  f.Field("hint", hint);
  f.Field("skills", skills);
  f.Field("shownState", shownState);
}

std::string SkillHint::KeyOf(const std::string& state) {
  for (const char* s : {"Buff_Spinning", "Buff_Jumping", "Buff_Shooting", "Buff_NonGravity"}) {
    // Drops the five characters of "Buff_", so "Buff_Jumping" gives "SkillHintJumping".
    if (state == s) return "SkillHint" + state.substr(5);
  }
  return "";
}

void SkillHint::OnStart() {
  if (!hint) hint = GetComponent<Text>();
  if (!skills) skills = FindObjectOfType<Skills>();
  // An empty state matches the emptied text, so the first update that finds a state looks up its
  // hint afresh.
  shownState.clear();
  if (hint) hint->text.clear();
}

void SkillHint::OnUpdate() {
  const std::string state = skills ? skills->CurrentState : std::string();
  if (state == shownState || !hint) return;
  shownState = state;
  const std::string key = KeyOf(state);
  // Through the dictionary as the player sees it: the bound skill key filled in.
  hint->text = key.empty() ? std::string() : Hub::ShownText(key);
}
