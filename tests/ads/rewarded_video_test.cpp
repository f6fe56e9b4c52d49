// The menu's rewarded video: it plays the advert and only logs the reward; and the test button that
// asks the Android activity for a toast through the Java bridge.
#include <gtest/gtest.h>

#include "ads/advert_fixture.h"
#include "ads/android_java_class_test.h"
#include "ads/video_advertisment.h"
#include "platform/ads/advert_settings.h"
#include "platform/bridge/recording_java_bridge.h"

namespace {

const std::string kRewarded = AdvertPlacements::RewardedVideo;

TEST(VideoAdvertismentTest, PlaysTheAdvertAndOnlyLogsTheReward) {
  // The three results share one body, and a fresh world each round keeps a log line or stored key
  // of one result out of the next.
  for (const ShowResult result : {ShowResult::Finished, ShowResult::Failed, ShowResult::Skipped}) {
    SCOPED_TRACE(ShowResultName(result));
    AdvertWorld world;
    // The placement starts unready, so that the button's first state, checked after one Step, is
    // the disabled one.
    world.ads->SetReady(kRewarded, false, false);
    Scene& s = world.w.NewScene("new_welcome");
    SceneObject* canvas = s.CreateObject("LevelCanvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    SceneObject* buttonObj = AdvertLevel::Centred(s, "VideoButton", canvas);
    buttonObj->AddComponent<VideoAdvertisment>();
    Button* button = buttonObj->GetComponent<Button>();
    world.w.Step();
    EXPECT_EQ(world.ads->Calls().back(), "Initialize " + AdvertSettings::Load().gameId + " test");
    EXPECT_FALSE(button->interactable);
    world.ads->SetReady(kRewarded, true);  // announced on the next frame edge
    world.w.Step();
    EXPECT_TRUE(button->interactable);

    // The result is set ahead of the tap, because the tap is what starts the show that ends with
    // it.
    world.ads->SetResult(kRewarded, result);
    world.Tap(640, 200);
    world.w.Step();
    EXPECT_EQ(world.ads->CountCalls("Show " + kRewarded), 1);
    // Comparing with the result checks both directions: the reward line must appear for Finished
    // and be absent for Failed and Skipped.
    EXPECT_EQ(world.w.log().Contains("体力增加！"), result == ShowResult::Finished);
    EXPECT_EQ(world.w.log().Contains(LogLevel::Warning, "The ad did not finish due to an error."), result == ShowResult::Failed);
    EXPECT_FALSE(world.w.prefs().HasKey("AdvDeathNum")) << "no death-count advert is closed";
  }
}

TEST(AndroidJavaClassTestTest, AsksTheActivityForAToast) {
  TestWorld w;
  SceneObject* obj = w.NewScene().CreateObject("ToastButton");
  obj->AddComponent<AndroidJavaClassTest>();
  // The cast is valid because the installed object was created as a RecordingJavaBridge in the
  // same call. The test does not own it, so the pointer is used only until the next Install.
  auto* bridge = static_cast<RecordingJavaBridge*>(JavaBridge::Install(std::make_unique<RecordingJavaBridge>()));
  obj->SendMessage("OnClickButton1");
  const std::string activity = std::string(JavaBridge::kPlayerClass) + ".currentActivity";
  EXPECT_EQ(bridge->staticReads, std::vector<std::string>{activity});
  // Fatal, since calls[0] is indexed right after.
  ASSERT_EQ(bridge->calls.size(), 1u);
  EXPECT_EQ(bridge->calls[0].target, activity);
  EXPECT_EQ(bridge->calls[0].method, "showToastTest");
  EXPECT_TRUE(bridge->calls[0].args.empty());

  JavaBridge::Install(nullptr);  // the desktop stand-in says what it would do
  obj->SendMessage("OnClickButton1");
  EXPECT_TRUE(w.log().Contains("JavaBridge: would call " + activity + ".showToastTest()")) << w.log().Dump();
}

}  // namespace
