/*
 * Checks that DeviceManager takes the phone flag from the platform when ForceDebugMode is set and
 * from the scene's own value otherwise, and stores it as a preference.
 */
#include <gtest/gtest.h>

#include "core/device_manager.h"
#include "platform/prefs/prefs_store.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

struct DeviceCase {
  RuntimePlatform platform;
  bool force;
  bool sceneIsPhone;
  bool phone;
  // Null means that the row makes no claim about the log.
  const char* log;
};

TEST(DeviceManagerTest, PhoneByPlatformOrSceneData) {
  const DeviceCase cases[] = {
      {RuntimePlatform::Android, true, false, true, "Phones"},
      {RuntimePlatform::IPhonePlayer, true, false, true, "Phones"},
      {RuntimePlatform::LinuxPlayer, true, false, false, "computers"},
      {RuntimePlatform::WindowsPlayer, true, false, false, "Platform not recongnized."},
      {RuntimePlatform::Android, false, false, false, nullptr},
      {RuntimePlatform::LinuxPlayer, false, true, true, nullptr},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    TestWorld w;
    InputServiceConfig config;
    config.platform = c.platform;
    InstallScriptedInput(w.engine(), config);
    SceneObject* hub = w.NewScene("Normal1").CreateObject("GameManager");
    // The hub is inactive while the flags are set, because the decision falls on activation,
    // without a frame being stepped.
    hub->SetActive(false);
    auto* d = hub->AddComponent<DeviceManager>();
    d->ForceDebugMode = c.force;
    d->IsPhone = c.sceneIsPhone;
    hub->SetActive(true);
    EXPECT_EQ(d->IsPhone, c.phone);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(w.prefs().GetInt("DeviceIsPhone", -1), c.phone ? 1 : 0);
    if (c.log) {
      EXPECT_TRUE(w.log().Contains(c.log));
    }
  }
}

}  // namespace
