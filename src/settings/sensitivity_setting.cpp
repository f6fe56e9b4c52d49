#include "settings/sensitivity_setting.h"

#include "core/pref_keys.h"
#include "platform/math/format.h"
#include "settings/settings_lookup.h"

namespace {
// The slider's top: the percentage is of this.
constexpr float kFullSensitivity = 2.4f;
}  // namespace

void SensitivitySetting::Describe(Fields& f) {
  f.Field("PercentageText", PercentageText);
  f.Field("slider", slider);
  f.Field("toggle", toggle);
  f.Method("UpdateSensitivity", &SensitivitySetting::UpdateSensitivity);
}

void SensitivitySetting::OnStart() {
  slider = SettingsLookup::ByName<Slider>("SensitivitySetting", "SensitivitySlider", "slider");
  if (!slider) return;
  const Ref<SensitivitySetting> self(this);
  slider->onValueChanged.AddListener([self](float) {
    if (self) self->UpdateSensitivity();
  });
  slider->SetValue(PrefKeys::Sensitivity.Get(0.7f));
  // The text follows even when the slider already stood there (no change, no event).
  ShowPercentage(slider->Value());
}

void SensitivitySetting::UpdateSensitivity() {
  if (!slider) return;
  const float v = slider->Value();
  PrefKeys::Sensitivity.Set(v);
  ShowPercentage(v);
}

void SensitivitySetting::ShowPercentage(float value) {
  if (!PercentageText) return;
  std::string shown = FormatNumber(value * 100 / kFullSensitivity, ".#");
  // The pattern writes nothing at all for zero; a bare "%" reads as broken.
  if (shown.empty()) shown = "0";
  PercentageText->text = shown + "%";
}
