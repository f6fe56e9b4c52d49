// The shipped courses on a phone: the level base's phone panel shows the control each course
// needs, and its advert panels stand in for the start panel when the advert is due.
#include <gtest/gtest.h>

#include "platform/ads/advertisement.h"
#include "platform/ads/local_advert_service.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// An object below the HUD's canvas, hidden ones too.
SceneObject* OnCanvas(const char* path) {
  SceneObject* canvas = SceneObject::Find("Canvas");
  Transform* t = canvas ? canvas->transform.Find(path) : nullptr;
  return t ? t->Owner() : nullptr;
}

bool Shown(const char* path) {
  SceneObject* o = OnCanvas(path);
  return o && o->ActiveInHierarchy();
}

TEST(PhoneParts, TheTiltPanelShowsTheControlTheCourseNeeds) {
  struct Case {
    const char* course;
    bool speed, space;
  } cases[] = {{"Normal1", false, false}, {"Timing1", true, false}, {"Space1", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course);
    TestWorld w;
    InstallScriptedInput(w.engine(), PhoneOnDesktop(/*gyro=*/true));
    ASSERT_TRUE(w.Load(c.course));
    w.Step(3);
    EXPECT_EQ(Shown("MobilePanel/SpeedButton"), c.speed);
    EXPECT_EQ(Shown("MobilePanel/SpaceSlider"), c.space);
  }
}

TEST(PhoneParts, TheAdvertPanelStandsInForTheStartPanelWhenItIsDue) {
  for (const int deaths : {4, 5}) {
    SCOPED_TRACE(deaths);
    TestWorld w;
    InstallScriptedInput(w.engine(), PhoneOnDesktop());
    Advertisement::Install(std::make_unique<LocalAdvertService>());
    w.prefs().SetInt("AdvDeathNum", deaths);
    w.prefs().SetString("Language", "en");
    ASSERT_TRUE(w.Load("Normal4"));
    w.Step(3);
    const bool due = deaths == 5;
    EXPECT_EQ(Shown("AdvertisePanel"), due);
    EXPECT_EQ(Shown("StartingPanel"), !due);
    EXPECT_EQ(Shown("Score"), !due);
    EXPECT_FALSE(Shown("AdvertiseFinishedPanel"));
    if (due) {
      EXPECT_EQ(OnCanvas("AdvertisePanel/DeadCountForAdv")->GetComponent<Text>()->text, "You have died 5 times");
    }
  }
}

}  // namespace
