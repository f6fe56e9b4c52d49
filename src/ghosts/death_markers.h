#pragma once
// Death marks: where the player died in the latest attempts of this level (at most 50), kept in
// "ghosts/<scene>.deaths" and shown, while the ghost switch is on, as small marks on the floor below,
// the older ones fainter. Each mark is a copy of `markTemplate` (no collider, no body).
#include <optional>
#include <vector>

#include "ghosts/death_marks.h"
#include "platform/core/core.h"

class DeathMarkers : public Component {
 public:
  // The look of one mark (template); its material's alpha is the newest mark's.
  Ref<SceneObject> markTemplate;
  // The oldest mark's alpha, as a share of the newest's.
  float oldestAlpha = 0.2f;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  const DeathMarks& Marks() const { return marks_; }
  const std::vector<Ref<SceneObject>>& Shown() const { return shown_; }

 private:
  void PlayerDied();
  DeathMarks marks_;
  std::vector<Ref<SceneObject>> shown_;
  bool counted_ = false;
  std::optional<float> startHeight_;
};
