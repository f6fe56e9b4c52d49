#include "skills/skill_getting.h"

#include "core/level_slots.h"
#include "platform/physics/collider.h"
#include "skills/skills.h"

void SkillGetting::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Skills* skills = other.gameObject->GetComponent<Skills>();
  if (!skills) return;
  const Transform* parent = transform->Parent();
  const bool heldBuff = skills->ReleasingSkill;
  skills->SetState(parent ? parent->Owner()->Name() : std::string());
  // Taken only when the skills accepted it: a refused or unknown buff leaves them as they were.
  if (!heldBuff && skills->ReleasingSkill) LevelSlots::PickUpTaken.CallFirst();
}
