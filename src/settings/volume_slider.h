#pragma once
// A volume slider of the settings (0 to 10): sets one of the audio manager's three volumes at once.
#include "platform/core/core.h"
#include "platform/ui/slider.h"

class VolumeSlider : public Component {
 public:
  enum class VolumeType { GeneralVolume = 0, BackgroundVolume = 1, EffectVolume = 2 };

  VolumeType SliderType = VolumeType::GeneralVolume;
  // The slider on this object.
  Ref<Slider> slider;

  // Hands the slider's value / 10 to the audio manager in place of this slider's volume.
  void ChangeVolume();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Sets the slider to its volume once the audio manager has loaded the volumes.
  void ShowVolume();
  bool shown_ = false;
};
