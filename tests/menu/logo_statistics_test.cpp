// The logo scene's volume, fade and move to the menu, and the statistics page's counters.
#include <gtest/gtest.h>

#include "menu/logo_display.h"
#include "menu/statistics_display.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "support/test_world.h"

namespace {

// The expected volume is the stored background volume times the general one: 0.5 * 0.8 = 0.4, and
// 0 * 1 = 0. In the first case nothing is stored, so its two zeros go unused and 0.49 has to come
// from the defaults.
TEST(LogoDisplayTest, TheVideoPlaysAtTheStoredMusicVolume) {
  struct Case {
    const char* what;
    bool stored;
    float background, general, expected;
  } cases[] = {
      {"first start: the default volumes", false, 0, 0, 0.49f},
      {"music times general", true, 0.5f, 0.8f, 0.4f},
      {"music off", true, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    if (c.stored) {
      // Stored before the logo objects exist, so the values are there whenever LogoDisplay reads
      // them.
      w.prefs().SetFloat("BackgroundVolume", c.background);
      w.prefs().SetFloat("GeneralVolume", c.general);
    }
    Scene& s = w.NewScene("Logo");
    auto* video = s.CreateObject("LogoVideo")->AddComponent<VideoPlayer>();
    video->playOnAwake = false;
    // LogoDisplay is handed no reference to the video, so it has to find the player in the scene
    // by itself.
    s.CreateObject("LogoCanvas")->AddComponent<LogoDisplay>();
    w.Step();
    EXPECT_NEAR(video->GetDirectAudioVolume(0), c.expected, 1e-5);
  }
}

TEST(StatisticsDisplayTest, ShowsTheCountersAndRefreshesThemEachTimeThePageOpens) {
  TestWorld w;
  Scene& s = w.NewScene("new_welcome");
  SceneObject* page = s.CreateObject("StatisticsPage");
  // The page is hidden before the component is added, so it first becomes active at
  // SetActive(true), when all five texts already exist.
  page->SetActive(false);
  const char* names[] = {"DeathNumDisplay", "DeathNumDisplayEasy", "DeathNumDisplayNormal", "DeathNumDisplayHard",
                         "DeathNumDisplayHell"};
  // Same order as the names above: the key at index i feeds the text at index i.
  const char* keys[] = {"TotalDeathNum", "EasyDeathNum", "NormalDeathNum", "HardDeathNum", "HellDeathNum"};
  Text* texts[5];
  for (int i = 0; i < 5; ++i) {
    // Rows may group the texts below the page.
    SceneObject* row = s.CreateObject(std::string(names[i]) + "Row", &page->transform);
    texts[i] = s.CreateObject(names[i], &row->transform)->AddComponent<Text>();
  }
  auto* stats = page->AddComponent<StatisticsDisplay>();
  page->SetActive(true);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[i]->text, "0") << names[i];
  // No text was assigned to the component here, so this shows it found its own, through the row in
  // between.
  EXPECT_EQ(stats->HellDeathNumDisplay.Get(), texts[4]);

  page->SetActive(false);
  // Written while the page is hidden. The values 3, 13, 23, 33 and 43 all differ, so two swapped
  // counters would fail.
  for (int i = 0; i < 5; ++i) w.prefs().SetInt(keys[i], 10 * i + 3);
  page->SetActive(true);
  // There is no step after reopening, so activation itself must refresh the texts.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[i]->text, std::to_string(10 * i + 3)) << names[i];
}

}  // namespace
