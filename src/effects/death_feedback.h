#pragma once
// On the level camera's object: when a run is lost, the picture holds still for a moment (the
// frame of the death is shown again for `freezeSeconds` of real time) and the camera shakes. Only
// what is drawn changes: the time scale and the game go on. Nothing under reduce motion.
// Disabled while not holding, so the image effect costs nothing on other frames.
#include <memory>

#include "platform/core/core.h"

class RenderTexture;

class DeathFeedback : public Component {
 public:
  float freezeSeconds = 0.1f;
  float shakeMagnitude = 2.5f;
  float shakeRoughness = 10;
  float shakeFadeIn = 0.05f;
  float shakeFadeOut = 0.45f;

  DeathFeedback();
  ~DeathFeedback() override;

  // Starts the hold and the shake (the level's RunLost listener).
  void Play();
  // The picture is being held.
  bool Holding() const { return holdLeft_ > 0; }

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

 private:
  float holdLeft_ = 0;
  bool captured_ = false;
  std::unique_ptr<RenderTexture> held_;
};
