// The Java bridge stand-ins: what the toast test button does on a desktop and in tests.
#include <gtest/gtest.h>

#include "platform/bridge/java_bridge.h"
#include "platform/bridge/recording_java_bridge.h"
#include "support/test_world.h"

namespace {
constexpr const char* kPlayer = "com.unity3d.player.UnityPlayer";

// The toast button's click, as gameplay would write it.
void ShowToast() {
  JavaBridge& bridge = JavaBridge::Current();
  JavaObject activity = bridge.GetStatic(kPlayer, "currentActivity");
  bridge.Call(activity, "showToastTest");
}

TEST(JavaBridgeTest, DesktopStandInLogsWhatItWouldDo) {
  TestWorld w;
  JavaBridge::Install(nullptr);
  ShowToast();
  EXPECT_TRUE(w.log().Contains(LogLevel::Info, "JavaBridge: would read static com.unity3d.player.UnityPlayer.currentActivity"));
  EXPECT_TRUE(w.log().Contains(LogLevel::Info,
                               "JavaBridge: would call com.unity3d.player.UnityPlayer.currentActivity.showToastTest()"));
  // Arguments are logged as they would be written in code: the string in quotes, the numbers and
  // the bool bare.
  JavaBridge::Current().Call(JavaBridge::Current().GetStatic(kPlayer, "currentActivity"), "greet", "hi", 3, true, 0.5);
  EXPECT_TRUE(w.log().Contains("currentActivity.greet(\"hi\", 3, true, 0.5)")) << w.log().Dump();
  JavaBridge::Current().Call(JavaObject{}, "showToastTest");
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "cannot call showToastTest on a null object"));
}

TEST(JavaBridgeTest, RecordingDoubleKeepsEveryReadAndCall) {
  // Install takes ownership and hands back a plain pointer to the double, which the test uses to
  // read its records.
  auto* rec = static_cast<RecordingJavaBridge*>(JavaBridge::Install(std::make_unique<RecordingJavaBridge>()));
  ShowToast();
  rec->MarkMissing(kPlayer, "missing");
  // A read marked missing gives a null object but is still recorded, hence two entries in
  // staticReads.
  EXPECT_TRUE(rec->GetStatic(kPlayer, "missing").IsNull());
  EXPECT_EQ(rec->staticReads, (std::vector<std::string>{"com.unity3d.player.UnityPlayer.currentActivity",
                                                         "com.unity3d.player.UnityPlayer.missing"}));
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(rec->calls[0].target, "com.unity3d.player.UnityPlayer.currentActivity");
  EXPECT_EQ(rec->calls[0].method, "showToastTest");
  EXPECT_TRUE(rec->calls[0].args.empty());
  JavaBridge::Install(nullptr);
  EXPECT_EQ(dynamic_cast<RecordingJavaBridge*>(&JavaBridge::Current()), nullptr);
}
}  // namespace
