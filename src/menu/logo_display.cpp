/*
 * Runs the logo scene as a chain of small steps: OnStart sets the video's volume and schedules the
 * black fade, and the registered methods start the video, play the fade and load the scene at the
 * next index.
 */
#include "menu/logo_display.h"

#include "core/data.h"
#include "core/pref_keys.h"
#include "platform/video/video_player.h"

void LogoDisplay::Describe(Fields& f) {
  f.Field("BlackFadeInDelay", BlackFadeInDelay);
  f.Field("anim", anim);
  f.Method("playVideo", &LogoDisplay::playVideo);
  f.Method("BlackFadeIn", &LogoDisplay::BlackFadeIn);
  f.Method("GoToWelcomeScene", &LogoDisplay::GoToWelcomeScene);
}

void LogoDisplay::OnStart() {
  anim = GetComponent<Animation>();
  Invoke("BlackFadeIn", BlackFadeInDelay);
  if (VideoPlayer* video = FindObjectOfType<VideoPlayer>(true)) {
    // Before any volume is stored (a first start): the default general and music volumes.
    const float volume = PrefKeys::BackgroundVolume.Has()
                             ? PrefKeys::BackgroundVolume.Get(0) * PrefKeys::GeneralVolume.Get(0)
                             : (Data::Music::defaultBackgroundVolume / 10) * (Data::Music::defaultGeneralVolume / 10);
    // The volume is a product, so a zero in either factor silences the video. The defaults are on
    // a scale of ten: 5 and 8 would give 0.5 * 0.8 = 0.4.
    video->SetDirectAudioVolume(0, volume);
  }
}

void LogoDisplay::playVideo() {
  if (VideoPlayer* video = FindObjectOfType<VideoPlayer>(true)) video->Play();
  else Log::Warning("LogoDisplay: the scene has no video player");
}

void LogoDisplay::BlackFadeIn() {
  if (anim) anim->Play();
}

void LogoDisplay::GoToWelcomeScene() { SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex() + 1); }
