// The gyroscope: presence from the options, attitude integrated from gyro_rate, bias estimated and
// removed, attitude set outright, the accelerometer correcting tilt, arrows as tilt on a desktop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/gyro_fusion.h"
#include "platform/input/input.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Angle of a rotation about z in radians (signed), from its quaternion.
float ZAngle(Quaternion q) { return 2.0f * std::atan2(q.z, q.w); }

class InputGyro : public ::testing::Test {
 protected:
  TestWorld w;
  void SetUp() override { w.NewScene(); }
};

TEST_F(InputGyro, AbsentWithoutTheOptionAndSwitchingOnDoesNothing) {
  ScriptedInput& in = InstallScriptedInput(w.engine(), PhoneOnDesktop(false));
  Input::SetGyroEnabled(true);
  in.SetGyroRate(0, 0, 0.5f);
  w.Step(10);
  EXPECT_FALSE(Input::GyroSupported());
  EXPECT_FALSE(Input::GyroEnabled());
  EXPECT_EQ(Input::GyroAttitude(), Quaternion::Identity());
  EXPECT_EQ(Input::GyroRotationRateUnbiased().z, 0.0f);
}

TEST_F(InputGyro, RateIntegratesToTheExpectedAngle) {
  ScriptedInput& in = InstallScriptedInput(w.engine(), PhoneOnDesktop(true));
  ASSERT_TRUE(Input::GyroSupported());
  Input::SetGyroEnabled(true);
  ASSERT_TRUE(in.Play("0 gyro_rate 0 0 0.5\n60 gyro_rate 0 0 0\n"));
  w.Step(60);  // one second at 0.5 rad/s
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().z, 0.5f, 1e-6f);
  EXPECT_NEAR(ZAngle(Input::GyroAttitude()), 0.5f, 1e-4f);
  w.Step(30);  // the rate stopped: the attitude holds
  EXPECT_NEAR(ZAngle(Input::GyroAttitude()), 0.5f, 1e-4f);
  EXPECT_EQ(Input::GyroRotationRateUnbiased().z, 0.0f);
}

TEST_F(InputGyro, SmallSteadyRateIsTakenAsBiasAndRemoved) {
  ScriptedInput& in = InstallScriptedInput(w.engine(), PhoneOnDesktop(true));
  Input::SetGyroEnabled(true);
  in.SetGyroRate(0.02f, 0, -0.01f);
  w.Step();
  EXPECT_NEAR(Input::GyroRotationRate().x, 0.02f, 1e-7f);
  EXPECT_GT(Input::GyroRotationRateUnbiased().x, 0.019f);
  w.Step(60 * 15);
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().z, 0.0f, 1e-4f);
  EXPECT_NEAR(Input::GyroRotationRate().x, 0.02f, 1e-7f);  // the raw reading keeps its bias
  // A real turn on top of the bias reads without it.
  in.SetGyroRate(0.02f, 0, 0.99f);
  w.Step();
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().z, 1.0f, 1e-3f);
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().x, 0.0f, 1e-3f);
}

TEST_F(InputGyro, AttitudeLineSetsItAndIntegrationGoesOn) {
  ScriptedInput& in = InstallScriptedInput(w.engine(), PhoneOnDesktop(true));
  Input::SetGyroEnabled(true);
  ASSERT_TRUE(in.Play("0 gyro_attitude 0 0 0.38268343 0.92387953\n1 gyro_rate 0 0 -0.6\n31 gyro_rate 0 0 0\n"));
  w.Step();
  EXPECT_NEAR(ZAngle(Input::GyroAttitude()), 0.7853982f, 1e-5f);
  w.Step(30);  // half a second at -0.6 rad/s
  EXPECT_NEAR(ZAngle(Input::GyroAttitude()), 0.7853982f - 0.3f, 1e-4f);
}

TEST(GyroFusionTilt, AccelerometerPullsTheAttitudeTowardsItsUp) {
  // The device is really tilted 0.3 rad about x; the estimate starts level and the gyro is still.
  GyroFusion f;
  float a = 0.3f;
  f.SetAcceleration({0, 9.81f * std::sin(a), 9.81f * std::cos(a)});
  for (int i = 0; i < 60 * 20; ++i) f.Step(1.0f / 60.0f);
  Quaternion q = f.Attitude();
  EXPECT_NEAR(2.0f * std::atan2(q.x, q.w), a, 1e-3f);
  // A shake far from 1 g says nothing about up.
  GyroFusion g;
  g.SetAcceleration({0, 30, 0});
  for (int i = 0; i < 600; ++i) g.Step(1.0f / 60.0f);
  EXPECT_EQ(g.Attitude(), Quaternion::Identity());
}

TEST_F(InputGyro, ArrowsTiltAPhonePlayedOnADesktop) {
  ScriptedInput& in = InstallScriptedInput(w.engine(), PhoneOnDesktop(true));
  Input::SetGyroEnabled(true);
  in.PressKey("left");
  w.Step(30);
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().z, InputService::kArrowTiltRate, 1e-6f);
  EXPECT_NEAR(ZAngle(Input::GyroAttitude()), 0.5f * InputService::kArrowTiltRate, 1e-4f);
  in.ReleaseKey("left");
  in.PressKey("right");
  w.Step(30);
  EXPECT_NEAR(Input::GyroRotationRateUnbiased().z, -InputService::kArrowTiltRate, 1e-6f);
  EXPECT_NEAR(ZAngle(Input::GyroAttitude()), 0.0f, 1e-4f);
  in.ReleaseKey("right");
  w.Step();
  EXPECT_EQ(Input::GyroRotationRateUnbiased().z, 0.0f);
}

}  // namespace
