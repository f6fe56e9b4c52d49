// The video and comfort switches: what is in force shows when the page starts, and a change is
// stored and applied at once.
#include <gtest/gtest.h>

#include "platform/render/render_service.h"
#include "settings/settings_fixture.h"
#include "settings/video_settings.h"

namespace {

struct VideoPage {
  explicit VideoPage(bool fullscreen) {
    RenderConfig config;
    config.headless = true;
    config.fullscreen = fullscreen;  // as an option would have it
    std::string error;
    auto service = MakeRenderService(config, error);
    render = service.get();
    w.world.engine().AddService(std::move(service));
    for (const char* name : {"FullscreenToggle", "VSyncToggle", "HighQualityToggle", "ReduceMotionToggle",
                             "GhostToggle"}) {
      toggles.push_back(w.AddToggle(name, false));
    }
    w.Object("VideoSettings")->AddComponent<VideoSettings>();
    w.world.Step();
  }
  int Stored(const char* key) { return w.world.prefs().GetInt(key, -1); }

  SettingsWorld w;
  RenderService* render = nullptr;
  std::vector<Toggle*> toggles;
};

TEST(VideoSettingsTest, ShowsWhatIsInForceAndStoresNothingForIt) {
  VideoPage p(true);
  EXPECT_TRUE(p.toggles[0]->IsOn());
  EXPECT_TRUE(p.toggles[1]->IsOn());   // vsync by default
  EXPECT_TRUE(p.toggles[2]->IsOn());   // high quality by default
  EXPECT_FALSE(p.toggles[3]->IsOn());  // reduce motion off by default
  EXPECT_TRUE(p.toggles[4]->IsOn());   // the ghost shown by default
  EXPECT_FALSE(p.w.world.prefs().HasKey("VideoFullscreen"));
  EXPECT_FALSE(p.w.world.prefs().HasKey("VideoVSync"));
}

TEST(VideoSettingsTest, EachSwitchIsStoredAndAppliedAtOnce) {
  VideoPage p(false);
  p.toggles[0]->SetIsOn(true);
  EXPECT_TRUE(p.render->Fullscreen());
  EXPECT_EQ(p.Stored("VideoFullscreen"), 1);
  p.toggles[1]->SetIsOn(false);
  EXPECT_FALSE(p.render->VSync());
  EXPECT_EQ(p.render->SwapInterval(), 0);
  EXPECT_EQ(p.Stored("VideoVSync"), 0);
  p.toggles[2]->SetIsOn(false);
  EXPECT_EQ(p.w.world.prefs().GetString("VideoQuality", "-"), "low");
  p.toggles[3]->SetIsOn(true);
  EXPECT_EQ(p.Stored("ReduceMotion"), 1);
  p.toggles[4]->SetIsOn(false);
  EXPECT_EQ(p.Stored("GhostEnabled"), 0);
}

}  // namespace
