#include "skills/skill_getting.h"

#include "platform/physics/collider.h"
#include "skills/skills.h"

void SkillGetting::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  Skills* skills = other.gameObject->GetComponent<Skills>();
  if (!skills) return;
  const Transform* parent = transform->Parent();
  skills->SetState(parent ? parent->Owner()->Name() : std::string());
}
