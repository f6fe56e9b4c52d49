#pragma once
// The steering sensitivity slider: stores "Sensitivity" and shows it as a percentage of the top
// of its range (2.4 is 100%).
#include "platform/core/core.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

class SensitivitySetting : public Component {
 public:
  Ref<Text> PercentageText;
  // Object "SensitivitySlider".
  Ref<Slider> slider;
  // Not used by the code.
  Ref<Toggle> toggle;

  // Stores the slider's value and shows its percentage.
  void UpdateSensitivity();

  void Describe(Fields& f) override;
  void OnStart() override;

 private:
  void ShowPercentage(float value);
};
