#pragma once
// The appearance effect of an object: every time the component is enabled (the first time and
// after each disable) the object grows from `startScale` × its scale back to its scale over
// `duration` seconds of game time, easing out, and optionally fades one float channel of a
// component field (e.g. "MeshRenderer" "color" channel 3) from 0 up to the value it had.
// Disabling restores the resting values at once, so an interrupted effect leaves nothing behind.
#include <string>

#include "platform/animation/field_channel.h"
#include "platform/core/component.h"
#include "platform/math/vector3.h"

class SpawnEffect : public Component {
 public:
  float duration = 0.3f;
  bool scaleUp = true;
  float startScale = 0.0f;  // fraction of the resting scale at the start
  std::string fadeComponent;  // "" = no fade
  std::string fadeField = "color";
  int fadeChannel = 3;  // -1 for a float field

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  // Starts the effect again from the beginning.
  void Replay();
  bool IsPlaying() const { return playing_; }

 private:
  void Apply(float progress);
  void Finish();

  bool playing_ = false;
  float elapsed_ = 0;
  Vector3 restScale_;
  float restFade_ = 1;
  FieldChannel fade_;
};
