// The control section: the panel for the device, and the phone's touch-or-gyroscope choice with
// its fall-backs on devices without a gyroscope.
#include <gtest/gtest.h>

#include <string>

#include "settings/device_control_setting.h"
#include "settings/phone_control_mode_setting.h"
#include "settings/settings_fixture.h"

namespace {

// Sets up the phone's control panel with a chosen device and stored mode, and the tests check that
// the two toggles, the error text and the "MovementType" preference agree. The preference and the
// widgets are put in place while the panel is inactive, because the component reads them when the
// panel is activated. Later changes go through the toggles, whose listeners switch the partner and
// store the mode. The last tests cover the section that picks a panel for the device, and the
// phone panel on a desktop.
struct PhonePanel {
  PhonePanel(bool phone, bool gyro, const char* stored) : w({phone, gyro, true, false}) {
    // A null leaves the key absent, which is the first start and differs from an unknown mode.
    if (stored) w.world.prefs().SetString("MovementType", stored);
    SceneObject* panel = nullptr;
    mode = w.AddInactive<PhoneControlModeSetting>("PhoneControlSetting", panel);
    // Both toggles start on, a state the panel must not keep, so one of them has to be switched
    // off by the component.
    gyroToggle = w.AddToggle("UseGyroToggle", true, panel);
    touchToggle = w.AddToggle("UseTouchToggle", true, panel);
    error = w.AddText("GyroscopeErrorText", gyroToggle->gameObject);
    // A marker text on a hidden object: the tests can tell whether the component wrote the text
    // and showed it.
    error->text = "unset";
    error->gameObject->SetActive(false);
    panel->SetActive(true);
    w.world.Step();
  }
  std::string Stored() { return w.world.prefs().GetString("MovementType", "-"); }
  std::string ErrorText() const {
    // The expected message comes from the dictionary, so the tests hold in whichever language is
    // active.
    return w.hub->GetComponent<LanguageManagement>()->GetChangableText("GyroErrorDisplay");
  }

  SettingsWorld w;
  PhoneControlModeSetting* mode = nullptr;
  Toggle* gyroToggle = nullptr;
  Toggle* touchToggle = nullptr;
  Text* error = nullptr;
};

TEST(ControlModeTest, PhoneChoiceOnCreationByStoredModeAndGyroscope) {
  struct Case {
    const char* name;
    bool gyro;
    const char* stored;
    bool gyroOn;
    bool errorShown;
    const char* storedAfter;
    bool logsUnknown;
  } cases[] = {
      {"first start with a gyroscope", true, nullptr, true, false, "Mobile_Gyro", false},
      {"touch chosen before", true, "Mobile_Touch", false, false, "Mobile_Touch", false},
      {"no gyroscope, gyroscope stored", false, "Mobile_Gyro", false, true, "Mobile_Touch", false},
      {"no gyroscope, first start", false, nullptr, false, true, "Mobile_Touch", false},
      {"desktop mode stored, gyroscope", true, "PC_Keyboard", true, false, "Mobile_Gyro", true},
      {"desktop mode stored, no gyroscope", false, "PC_Keyboard", false, true, "Mobile_Touch", true},
  };
  // With "PC_Keyboard" stored and no gyroscope, the mode is logged as unknown and the gyroscope is
  // taken as the default; as there is none, touch is switched on and stored and the error shown. A
  // missing key takes the same path without the log line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhonePanel p(true, c.gyro, c.stored);
    EXPECT_EQ(p.gyroToggle->IsOn(), c.gyroOn);
    // Unequal to the gyroscope's expected state, so exactly one toggle is on.
    EXPECT_NE(p.touchToggle->IsOn(), c.gyroOn);
    EXPECT_EQ(p.Stored(), c.storedAfter);
    if (c.errorShown) {
      EXPECT_EQ(p.error->text, p.ErrorText());
      EXPECT_TRUE(p.error->gameObject->ActiveSelf());
    } else {
      // A single space, not the marker, so the text was cleared on purpose.
      EXPECT_EQ(p.error->text, " ");
    }
    EXPECT_EQ(p.w.world.log().Contains("Unkown movement mode for mobile mode!"), c.logsUnknown);
  }
}

TEST(ControlModeTest, PhoneTogglesKeepOneModeOn) {
  PhonePanel p(true, true, nullptr);
  p.touchToggle->SetIsOn(true);
  EXPECT_FALSE(p.gyroToggle->IsOn());
  EXPECT_EQ(p.Stored(), "Mobile_Touch");
  // Switching a mode off chooses the other one, so there is no state with both off.
  p.touchToggle->SetIsOn(false);
  EXPECT_TRUE(p.gyroToggle->IsOn());
  EXPECT_EQ(p.Stored(), "Mobile_Gyro");
  p.gyroToggle->SetIsOn(false);
  EXPECT_TRUE(p.touchToggle->IsOn());
  EXPECT_EQ(p.Stored(), "Mobile_Touch");
}

TEST(ControlModeTest, WithoutAGyroscopeTheGyroscopeCannotBeChosen) {
  PhonePanel p(true, false, nullptr);
  // The refusal happens within this call; no frame is stepped before the checks.
  p.gyroToggle->SetIsOn(true);
  EXPECT_FALSE(p.gyroToggle->IsOn());
  EXPECT_TRUE(p.touchToggle->IsOn());
  EXPECT_EQ(p.Stored(), "Mobile_Touch");
  p.touchToggle->SetIsOn(false);  // the gyroscope it turns on switches straight back
  EXPECT_FALSE(p.gyroToggle->IsOn());
  EXPECT_TRUE(p.touchToggle->IsOn());
  EXPECT_EQ(p.Stored(), "Mobile_Touch");
  EXPECT_EQ(p.error->text, p.ErrorText());
}

TEST(ControlModeTest, TheDeviceShowsItsPanelAndADesktopSteersByKeyboard) {
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "phone" : "desktop");
    SettingsWorld w({phone, true, true, false});
    w.world.prefs().SetString("MovementType", "Mobile_Touch");
    SceneObject* section = nullptr;
    w.AddInactive<DeviceControlSetting>("ControlSection", section);
    SceneObject* phonePanel = w.Object("PhoneControlSetting", section);
    SceneObject* keysPanel = w.Object("ControlSetting", section);
    // The panels start as a phone needs them, so on a desktop both have to change, and the hidden
    // one must be found although it is inactive.
    keysPanel->SetActive(false);
    section->SetActive(true);
    w.world.Step();
    EXPECT_EQ(phonePanel->ActiveSelf(), phone);
    EXPECT_EQ(keysPanel->ActiveSelf(), !phone);
    // A desktop overwrites the stored touch mode, while a phone keeps it.
    EXPECT_EQ(w.world.prefs().GetString("MovementType", "-"), phone ? "Mobile_Touch" : "PC_Keyboard");
  }
}

TEST(ControlModeTest, OnADesktopThePhoneChoiceHidesItself) {
  PhonePanel p(false, true, "Mobile_Touch");
  EXPECT_FALSE(p.mode->gameObject->ActiveSelf());
  // Hiding leaves the stored mode alone; going over to the keyboard is the work of the section
  // tested above.
  EXPECT_EQ(p.Stored(), "Mobile_Touch");
}

}  // namespace
