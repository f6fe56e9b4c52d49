/*
 * Connects five toggles to stored settings and, for fullscreen and vertical sync, to the running
 * renderer. OnStart finds the toggles, gives each its starting state and only then adds a listener
 * that calls the matching setter. The setters ignore the event's value and read the toggle itself,
 * so they can also be called by name.
 */
#include "settings/video_settings.h"

#include "core/pref_keys.h"
#include "platform/render/render_service.h"
#include "settings/settings_lookup.h"

using SettingsLookup::IsOn;
using SettingsLookup::SetOn;

namespace {
constexpr const char* kWho = "VideoSettings";

}  // namespace

void VideoSettings::Describe(Fields& f) {
  f.Field("FullscreenToggle", FullscreenToggle);
  f.Field("VSyncToggle", VSyncToggle);
  f.Field("HighQualityToggle", HighQualityToggle);
  f.Field("ReduceMotionToggle", ReduceMotionToggle);
  f.Field("GhostToggle", GhostToggle);
  f.Method("SetFullscreen", &VideoSettings::SetFullscreen);
  f.Method("SetVSync", &VideoSettings::SetVSync);
  f.Method("SetHighQuality", &VideoSettings::SetHighQuality);
  f.Method("SetReduceMotion", &VideoSettings::SetReduceMotion);
  f.Method("SetGhost", &VideoSettings::SetGhost);
}

void VideoSettings::OnStart() {
  using SettingsLookup::ByName;
  FullscreenToggle = ByName<Toggle>(kWho, "FullscreenToggle", "toggle");
  VSyncToggle = ByName<Toggle>(kWho, "VSyncToggle", "toggle");
  HighQualityToggle = ByName<Toggle>(kWho, "HighQualityToggle", "toggle");
  ReduceMotionToggle = ByName<Toggle>(kWho, "ReduceMotionToggle", "toggle");
  GhostToggle = ByName<Toggle>(kWho, "GhostToggle", "toggle");

  // What is in force, which an option may have set against the stored choice; showing it stores
  // nothing.
  const RenderService* render = RenderService::Current();
  // Pairs each toggle with its starting state and setter. With no renderer the stored values stand
  // in: a fullscreen value of 1 shows as on, and a quality other than "low" shows as high.
  const struct {
    Ref<Toggle>& toggle;
    bool on;
    void (VideoSettings::*set)();
  } switches[] = {
      {FullscreenToggle, render ? render->Fullscreen() : PrefKeys::VideoFullscreen.Get(0) == 1, &VideoSettings::SetFullscreen},
      {VSyncToggle, render ? render->VSync() : PrefKeys::VideoVSync.Get(1) == 1, &VideoSettings::SetVSync},
      {HighQualityToggle, render ? render->Quality() == RenderQuality::High : PrefKeys::VideoQuality.Get("high") != "low",
       &VideoSettings::SetHighQuality},
      {ReduceMotionToggle, PrefKeys::ReduceMotion.Get(0) == 1, &VideoSettings::SetReduceMotion},
      {GhostToggle, PrefKeys::GhostEnabled.Get(1) == 1, &VideoSettings::SetGhost},
  };
  const Ref<VideoSettings> self(this);
  for (const auto& s : switches) {
    if (!s.toggle) continue;
    // If the renderer runs fullscreen while 0 is stored, the toggle shows on and the 0 stays; a
    // notifying call could let a listener already attached store 1.
    s.toggle->SetIsOnWithoutNotify(s.on);
    // The setter is copied into the listener because the table is local to OnStart and gone by the
    // time a toggle changes.
    s.toggle->onValueChanged.AddListener([self, set = s.set](bool) {
      if (VideoSettings* v = self.Get()) (v->*set)();
    });
  }
}

void VideoSettings::SetFullscreen() {
  // A missing toggle reads as off, so a direct call then stores 0 and switches fullscreen off.
  const bool on = IsOn(FullscreenToggle);
  PrefKeys::VideoFullscreen.Set(on ? 1 : 0);
  if (RenderService* render = RenderService::Current()) render->SetFullscreen(on);
}

void VideoSettings::SetVSync() {
  const bool on = IsOn(VSyncToggle);
  PrefKeys::VideoVSync.Set(on ? 1 : 0);
  if (RenderService* render = RenderService::Current()) render->SetVSync(on);
}

// The renderer builds its shaders for one quality: a change is drawn from the next start.
void VideoSettings::SetHighQuality() { PrefKeys::VideoQuality.Set(IsOn(HighQualityToggle) ? "high" : "low"); }

// Only the stored flag changes here; the renderer is not called.
void VideoSettings::SetReduceMotion() { PrefKeys::ReduceMotion.Set(IsOn(ReduceMotionToggle) ? 1 : 0); }

void VideoSettings::SetGhost() { PrefKeys::GhostEnabled.Set(IsOn(GhostToggle) ? 1 : 0); }
