#pragma once
// The player body's skill state: which buff it holds (taken from a pick-up), the body's material
// for that state, and the release of the held skill by the skill key or the two-finger gesture.
// While a buff is held or being performed no other buff can be taken.
#include <memory>
#include <string>

#include "skills/release_skill_touch.h"

class Material;
class MeshRenderer;

class Skills : public ReleaseSkillTouch {
 public:
  // The state names.
  struct States {
    std::string normal_cube;
    std::string spinning_cube;
    std::string jumping_cube;
    std::string shooting_cube;
    std::string nonGravity_cube;
    void Describe(Fields& f);
  };

  std::shared_ptr<Material> NormalMaterial;
  std::shared_ptr<Material> SpinningMaterial;
  std::shared_ptr<Material> JumpingMaterial;
  std::shared_ptr<Material> ShootingMaterial;
  std::shared_ptr<Material> NonGravityMaterial;
  // A flag of the same name as the gesture's; nothing reads it (scene data sets the gesture's).
  bool skillToggle = true;
  States states;
  std::string CurrentState = "normal";
  std::string SkillReleasingKey = "j";
  // A buff is held or being performed; SetState refuses while it is true.
  bool ReleasingSkill = false;
  // Play the body's arrival effect at the start; false shows the clone instead.
  bool PlayPlayerInitEffect = true;
  Ref<MeshRenderer> meshRenderer;
  bool IsPhone = false;

  // Takes a buff by its state name ("normal" when a skill ends).
  void SetState(const std::string& newState);
  // The body's material for the state; false for an unknown name.
  bool FindBuffAndSetMaterial(const std::string& newState);
  // Replays the body's arrival effect.
  void StartMatAnim();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
