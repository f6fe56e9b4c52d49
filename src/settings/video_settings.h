#pragma once
// The video and comfort switches of the settings page: fullscreen, vertical sync, high render
// quality, reduce motion, and the ghost with the death marks. Each shows what is in force when the page starts; a change is stored
// and applied at once (the render quality from the next start).
#include "platform/core/core.h"
#include "platform/ui/toggle.h"

class VideoSettings : public Component {
 public:
  // Objects "FullscreenToggle", "VSyncToggle", "HighQualityToggle", "ReduceMotionToggle",
  // "GhostToggle".
  Ref<Toggle> FullscreenToggle;
  Ref<Toggle> VSyncToggle;
  Ref<Toggle> HighQualityToggle;
  Ref<Toggle> ReduceMotionToggle;
  Ref<Toggle> GhostToggle;

  // Store the matching switch and apply it.
  void SetFullscreen();
  void SetVSync();
  void SetHighQuality();
  void SetReduceMotion();
  void SetGhost();

  void Describe(Fields& f) override;
  void OnStart() override;
};
