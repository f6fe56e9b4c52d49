#pragma once
// The phone's choice between touch and gyroscope steering, kept in "MovementType". A device
// without a gyroscope stays on touch steering and shows why.
#include "platform/core/core.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

class LanguageManagement;

class PhoneControlModeSetting : public Component {
 public:
  Ref<Toggle> useGyroToggle;
  Ref<Toggle> useTouchToggle;
  // Child "GyroscopeErrorText" of the gyroscope toggle.
  Ref<Text> gyroText;
  Ref<LanguageManagement> languageManager;

  // true: no error (a single blank); false: the "GyroErrorDisplay" text, shown.
  void ShowGyroError(bool state);
  // Sets both toggles from the stored control mode.
  void ReloadConfig();
  // The gyroscope toggle changed.
  void SetToGyro();
  // The touch toggle changed.
  void SetToTouch();

  void Describe(Fields& f) override;
  void OnCreate() override;

 private:
  static bool HasGyro();
  // No gyroscope to steer by: touch steering, with the error shown.
  void FallBackToTouch();
};
