/*
 * Ties a slider to one of three volumes on a scale ten times the audio manager's, so 0.7 stands at
 * 7. OnStart adds the listener and tries to show the volume; OnUpdate repeats the try each frame
 * until the audio manager has its player. Until then ChangeVolume ignores the slider.
 */
#include "settings/volume_slider.h"

#include "audio/audio_manager.h"

void VolumeSlider::Describe(Fields& f) {
  f.Enum("SliderType", SliderType, {"GeneralVolume", "BackgroundVolume", "EffectVolume"});
  f.Field("slider", slider);
  f.Method("ChangeVolume", &VolumeSlider::ChangeVolume);
}

void VolumeSlider::OnStart() {
  slider = GetComponent<Slider>();
  if (!slider || !AudioManager::singleton) {
    Log::Warning("VolumeSlider: " + std::string(!slider ? "no slider on " : "no audio manager for ") + gameObject->Name());
    return;
  }
  const Ref<VolumeSlider> self(this);
  slider->onValueChanged.AddListener([self](float) {
    if (self) self->ChangeVolume();
  });
  ShowVolume();
}

void VolumeSlider::OnUpdate() {
  if (!shown_) ShowVolume();
}

void VolumeSlider::ShowVolume() {
  const AudioManager* audio = AudioManager::singleton;
  // Before its own first frame the audio manager holds zeros, not the player's volumes: showing
  // those would store them over the player's.
  if (!slider || !audio || !audio->BGMplayer) return;
  // Set before SetValue, so the change it raises already passes the check in ChangeVolume and is
  // written back.
  shown_ = true;
  switch (SliderType) {
    case VolumeType::GeneralVolume: slider->SetValue(audio->generalVolume * 10); break;
    case VolumeType::BackgroundVolume: slider->SetValue(audio->backgroundVolume * 10); break;
    case VolumeType::EffectVolume: slider->SetValue(audio->effectVolume * 10); break;
  }
}

void VolumeSlider::ChangeVolume() {
  AudioManager* audio = AudioManager::singleton;
  if (!slider || !audio || !shown_) return;
  const float v = slider->Value() / 10;
  // ConfigVolume takes all three volumes, so the two this slider does not control are passed on as
  // they stand.
  float general = audio->generalVolume, background = audio->backgroundVolume, effect = audio->effectVolume;
  switch (SliderType) {
    case VolumeType::GeneralVolume: general = v; break;
    case VolumeType::BackgroundVolume: background = v; break;
    case VolumeType::EffectVolume: effect = v; break;
    default: return;
  }
  audio->ConfigVolume(general, background, effect);
}
