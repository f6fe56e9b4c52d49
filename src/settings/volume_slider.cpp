#include "settings/volume_slider.h"

#include "audio/audio_manager.h"

void VolumeSlider::Describe(Fields& f) {
  f.Enum("SliderType", SliderType, {"GeneralVolume", "BackgroundVolume", "EffectVolume"});
  f.Field("slider", slider);
  f.Method("ChangeVolume", &VolumeSlider::ChangeVolume);
}

void VolumeSlider::OnStart() {
  slider = GetComponent<Slider>();
  const AudioManager* audio = AudioManager::singleton;
  if (!slider || !audio) {
    Log::Warning("VolumeSlider: " + std::string(!slider ? "no slider on " : "no audio manager for ") + gameObject->Name());
    return;
  }
  const Ref<VolumeSlider> self(this);
  slider->onValueChanged.AddListener([self](float) {
    if (self) self->ChangeVolume();
  });
  switch (SliderType) {
    case VolumeType::GeneralVolume: slider->SetValue(audio->generalVolume * 10); break;
    case VolumeType::BackgroundVolume: slider->SetValue(audio->backgroundVolume * 10); break;
    case VolumeType::EffectVolume: slider->SetValue(audio->effectVolume * 10); break;
  }
}

void VolumeSlider::ChangeVolume() {
  AudioManager* audio = AudioManager::singleton;
  if (!slider || !audio) return;
  const float v = slider->Value() / 10;
  float general = audio->generalVolume, background = audio->backgroundVolume, effect = audio->effectVolume;
  switch (SliderType) {
    case VolumeType::GeneralVolume: general = v; break;
    case VolumeType::BackgroundVolume: background = v; break;
    case VolumeType::EffectVolume: effect = v; break;
    default: return;
  }
  audio->ConfigVolume(general, background, effect);
}
