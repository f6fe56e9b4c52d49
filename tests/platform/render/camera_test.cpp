#include <cmath>

#include "render_fixture.h"

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
const float kTan30 = std::tan(30.0f * 3.14159265f / 180.0f);
}  // namespace

class CameraTest : public RenderWorldTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
};

TEST_F(CameraTest, WorldToCameraFlipsZAndFollowsPose) {
  Camera* cam = AddCamera("Cam", {0, 0, -10});
  Matrix4x4 v = cam->WorldToCameraMatrix();
  // In front of the camera is -z in OpenGL camera space.
  ExpectNear(v.MultiplyPoint3x4({0, 0, 0}), {0, 0, -10});
  ExpectNear(v.MultiplyPoint3x4({1, 2, 5}), {1, 2, -15});
  // Turned to face +x: a point 5 ahead is straight in front; +z world is on the camera's left.
  cam->transform->SetPosition({0, 0, 0});
  cam->transform->SetEulerAngles({0, 90, 0});
  v = cam->WorldToCameraMatrix();
  ExpectNear(v.MultiplyPoint3x4({5, 0, 0}), {0, 0, -5});
  ExpectNear(v.MultiplyPoint3x4({0, 0, 3}), {-3, 0, 0});
  // Scale on the camera object does not change the view.
  cam->transform->SetLocalScale({2, 3, 4});
  ExpectNear(cam->WorldToCameraMatrix().MultiplyPoint3x4({5, 0, 0}), {0, 0, -5});
}

TEST_F(CameraTest, ProjectionMatchesFieldOfViewAspectAndClipPlanes) {
  Camera* cam = AddCamera("Cam", {});
  EXPECT_FLOAT_EQ(cam->Aspect(), 1280.0f / 720.0f);
  Matrix4x4 p = cam->ProjectionMatrix();
  float n = 0.3f, f = 1000;
  EXPECT_NEAR(p(1, 1), 1 / kTan30, 1e-4);
  EXPECT_NEAR(p(0, 0), 1 / kTan30 / (1280.0f / 720.0f), 1e-4);
  EXPECT_NEAR(p(2, 2), -(f + n) / (f - n), 1e-5);
  EXPECT_NEAR(p(2, 3), -2 * f * n / (f - n), 1e-4);
  EXPECT_FLOAT_EQ(p(3, 2), -1);
  cam->SetAspect(1);
  EXPECT_NEAR(cam->ProjectionMatrix()(0, 0), 1 / kTan30, 1e-4);
}

TEST_F(CameraTest, ScreenPointsAndRays) {
  Camera* cam = AddCamera("Cam", {0, 0, 0});
  float aspect = 1280.0f / 720.0f;
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-2f);
  // The top edge of the view at distance 10.
  ExpectNear(cam->WorldToScreenPoint({0, 10 * kTan30, 10}), {640, 720, 10}, 1e-2f);
  ExpectNear(cam->WorldToScreenPoint({10 * kTan30 * aspect, 0, 10}), {1280, 360, 10}, 1e-2f);
  ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});

  Ray centre = cam->ScreenPointToRay({640, 360, 0});
  ExpectNear(centre.origin, {0, 0, 0.3f});
  ExpectNear(centre.direction, {0, 0, 1});
  Ray corner = cam->ScreenPointToRay({0, 0, 0});
  ExpectNear(corner.direction, Vector3{-kTan30 * aspect, -kTan30, 1}.Normalized());
  ExpectNear(cam->ScreenToWorldPoint({640, 720, 10}), {0, 10 * kTan30, 10}, 1e-3f);

  // Looking straight down from y = 20: the screen centre ray hits the ground below.
  cam->transform->SetPosition({3, 20, 4});
  cam->transform->SetEulerAngles({90, 0, 0});
  Ray down = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(down.direction, {0, -1, 0});
  ExpectNear(down.origin, {3, 19.7f, 4});
  // The top of the screen is towards +z (the camera's up after pitching down).
  EXPECT_GT(cam->ViewportPointToRay({0.5f, 1, 0}).direction.z, 0.1f);
}

TEST_F(CameraTest, MainIsTheEnabledMainCameraAndAllCamerasListsEnabledOnes) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* other = AddCamera("Other", {});
  Camera* main = AddCamera("Main", {});
  main->gameObject->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), main);
  EXPECT_EQ(Camera::AllCameras().size(), 2u);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  ASSERT_EQ(Camera::AllCameras().size(), 1u);
  EXPECT_EQ(Camera::AllCameras()[0], other);
}

TEST_F(CameraTest, RenderTextureTargetSetsPixelSizeAndAspect) {
  Camera* cam = AddCamera("Cam", {});
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam->PixelWidth(), 256);
  EXPECT_EQ(cam->PixelHeight(), 128);
  EXPECT_FLOAT_EQ(cam->Aspect(), 2);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 1e-2f);
}
