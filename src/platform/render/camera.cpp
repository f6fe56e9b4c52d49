/*
 * Turns a camera's pose and lens settings into view and projection matrices and converts points
 * between world, viewport and screen with them. World points go through the view matrix, the
 * projection and the divide by w; the way back unprojects a near-plane point and makes a ray of
 * it. Enabling and disabling adds the camera to and removes it from the scene's RenderWorld, which
 * AllCameras reads, while Main walks the scene's objects.
 */
#include "platform/render/camera.h"

#include "platform/core/scene.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_service.h"
#include "platform/render/render_world.h"

// aspect_ is not among the described fields, so a ratio given to SetAspect exists only on the live
// object.
void Camera::Describe(Fields& f) {
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("depth", depth);
  f.Enum("clearFlags", clearFlags, {"Skybox", "SolidColor", "Depth", "Nothing"});
  f.Field("backgroundColor", backgroundColor);
  f.Enum("depthTextureMode", depthTextureMode, {"None", "Depth"});
  f.Field("targetTexture", targetTexture);
}

void Camera::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<RenderWorld>().Add(this);
}

void Camera::OnDisable() {
  // The scene or its RenderWorld may be absent here, in which case there is no list to leave.
  if (Scene* s = gameObject->GetScene())
    if (RenderWorld* w = s->FindSystem<RenderWorld>()) w->Remove(this);
}

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : RenderService::ScreenWidth(); }
int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : RenderService::ScreenHeight(); }

float Camera::Aspect() const {
  if (aspect_ > 0) return aspect_;
  // The height is raised to at least 1 so that an empty target does not divide by zero.
  return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // Cameras ignore scale, so the inverse of their pose is the inverse rotation after the negated
  // position; flipping z turns our left-handed view into OpenGL's.
  Quaternion inverse = Quaternion::Inverse(transform->Rotation());
  Matrix4x4 worldToCam = Matrix4x4::TRS(-(inverse * transform->Position()), inverse, Vector3::One());
  return Matrix4x4::Scale({1, 1, -1}) * worldToCam;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // Near and far have to be positive and apart, or the projection divides by zero. A near of 0
  // becomes 0.0001, and near and far both at 0.3 give a far of 0.301.
  float n = std::max(1e-4f, nearClipPlane);
  float f = std::max(n + 1e-3f, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, Aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Matrix4x4 view = WorldToCameraMatrix();
  Vector3 v = view.MultiplyPoint3x4(world);
  Vector4 clip = ProjectionMatrix() * Vector4{v.x, v.y, v.z, 1};
  // w is 0 for a point level with the camera, so a tiny value stands in for the divide. View space
  // looks down -z, hence -v.z: a point 5 ahead on the axis gives (0.5, 0.5, 5). A negative z means
  // behind the camera, where x and y are no guide.
  float w = clip.w != 0 ? clip.w : 1e-6f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 vp = WorldToViewportPoint(world);
  return {vp.x * PixelWidth(), vp.y * PixelHeight(), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Ray r = ScreenPointToRay(screen);
  // z is measured along the forward axis, not along the ray.
  float along = Vector3::Dot(r.direction, transform->Forward());
  Vector3 camPos = transform->Position();
  // Dividing by the cosine stretches the step: z = 4 with `along` = 0.8 moves 5 along the ray. The
  // step starts at the camera and not at the ray's near-plane origin, because z is counted from
  // the camera.
  float t = along > 1e-6f ? screen.z / along : screen.z;
  return camPos + r.direction * t;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Matrix4x4 inv = (ProjectionMatrix() * WorldToCameraMatrix()).Inverse();
  // Maps 0..1 to clip space's -1..1, so 0.5 becomes 0; -1 is the near plane. The viewport's z is
  // not used.
  Vector3 nearPoint = inv.MultiplyPoint({viewport.x * 2 - 1, viewport.y * 2 - 1, -1});
  Vector3 camPos = transform->Position();
  return {nearPoint, (nearPoint - camPos).Normalized()};
}

Camera* Camera::Main() {
  Scene* s = ActiveScene();
  if (!s) return nullptr;
  RenderWorld* w = s->FindSystem<RenderWorld>();
  if (!w) return nullptr;
  Camera* best = nullptr;
  // Hierarchy order, so the answer does not depend on enable order.
  s->ForEachObject(
      [&](SceneObject& o) {
        // Returning only ends the visit to one object, so `best` also makes the remaining visits
        // do nothing.
        if (best || !o.CompareTag("MainCamera")) return;
        for (Camera* c : o.GetComponents<Camera>())
          if (c->IsActiveAndEnabled()) {
            best = c;
            return;
          }
      },
      false);
  return best;
}

std::vector<Camera*> Camera::AllCameras() {
  Scene* s = ActiveScene();
  if (!s) return {};
  RenderWorld* w = s->FindSystem<RenderWorld>();
  return w ? w->Cameras() : std::vector<Camera*>{};
}
