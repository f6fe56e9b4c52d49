/*
 * Turns a scene into one frame. Render gathers renderers, cameras and the light into the reused
 * Frame, RenderCamera then culls, draws and runs effects for one camera at a time, and visibility
 * changes go out before the overlays and the present. A renderer's seen_ flag is cleared while
 * gathering, set by any camera whose frustum its box touches, and read once all cameras are done.
 * The frustums stay in the Frame until the next Render has gathered its renderers, so that
 * InViewLastFrame can answer for those a frame skipped. Effects call back into Blit, which adds
 * the depth inputs of the camera whose chain is running.
 */
#include "platform/render/render_service.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/null_backend.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/skybox.h"

namespace {
// Services nest like a stack: each remembers the one before it and puts it back when destroyed, so
// they must be destroyed in reverse order of creation.
RenderService* g_current = nullptr;
int g_screenW = 1280, g_screenH = 720;

// A point p is on the inner side when Dot(n, p) + d >= 0; with n of unit length that value is its
// distance from the plane.
struct Plane {
  Vector3 n;
  float d;
};

// Frustum planes (normals inwards) of an OpenGL view-projection matrix.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  // A row dotted with (x, y, z, 1) gives one clip-space coordinate: row 0 gives x, row 3 gives w.
  auto row = [&](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is inside when -w <= x <= w, and likewise for y and z. x + w >= 0 gives row 3 + row 0,
  // w - x >= 0 gives row 3 - row 0. With the identity matrix the first plane is (1, 0, 0, 1),
  // which means x >= -1.
  Vector4 p[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                  {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                  {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
  for (int i = 0; i < 6; ++i) {
    Vector3 n{p[i].x, p[i].y, p[i].z};
    float len = n.Magnitude();
    // A plane with almost no normal is left unscaled, which keeps the division below finite.
    if (len < 1e-12f) len = 1;
    out[i] = {n / len, p[i].w / len};
  }
}

// Rejects a box only when it lies wholly behind one plane. A box near a corner of the frustum can
// pass although it is outside, which costs a draw but never drops something visible.
bool BoxInFrustum(const Bounds& b, const Plane planes[6]) {
  Vector3 c = b.Center(), e = b.Extents();
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    // The box's reach along the normal: extents (1, 2, 3) and normal (0, 0, -1) give 3, so the box
    // is out once its centre is more than 3 behind the plane.
    float r = e.x * std::abs(p.n.x) + e.y * std::abs(p.n.y) + e.z * std::abs(p.n.z);
    if (Vector3::Dot(p.n, c) + p.d < -r) return false;
  }
  return true;
}

// Exceptions stop here so that RenderCamera can finish the chain, release its temporary targets
// and clear inEffect_.
void CallImageEffect(Component& c, RenderTexture* src, RenderTexture* dst) {
  try {
    c.OnRenderImage(src, dst);
  } catch (const std::exception& e) {
    Log::Error(c.DebugName() + ": OnRenderImage threw: " + e.what());
  } catch (...) {
    Log::Error(c.DebugName() + ": OnRenderImage threw");
  }
}
}  // namespace

// Scratch of one frame, kept from frame to frame so a frame allocates nothing once warm.
struct RenderService::Frame {
  std::vector<Ref<Renderer>> renderers;  // tested this frame
  // bounds and hasBounds run parallel to renderers; a renderer without bounds still takes a slot,
  // so the indices stay aligned.
  std::vector<Bounds> bounds;
  std::vector<char> hasBounds;
  std::vector<Camera*> cameras;
  std::vector<Ref<Component>> effects;
  std::vector<std::array<Plane, 6>> frustums;  // of the cameras that rendered, last frame's until cameras run
  LightState light;
  DrawList list{CameraView{}};
};

RenderService::RenderService(const RenderConfig& config, std::unique_ptr<RenderBackend> backend)
    : config_(config),
      backend_(std::move(backend)),
      fullscreen_(config.fullscreen),
      vsync_(config.vsync),
      previous_(g_current),
      frame_(std::make_unique<Frame>()),
      effect_(std::make_unique<EffectState>()) {
  backend_->SetSwapInterval(vsync_ ? 1 : 0);
  g_current = this;
  // At least 1, so that a ratio of width and height cannot divide by zero.
  g_screenW = std::max(1, config.width);
  g_screenH = std::max(1, config.height);
}

RenderService::~RenderService() {
  if (g_current == this) g_current = previous_;
  // The backend goes while the overlays, the frame and the effect state still exist; the default
  // member order would destroy those first.
  backend_.reset();
}

// Matches exact lower-case names and leaves out untouched when it returns false.
bool ParseRenderQuality(std::string_view name, RenderQuality& out) {
  if (name == "low") out = RenderQuality::Low;
  else if (name == "high") out = RenderQuality::High;
  else return false;
  return true;
}

RenderService* RenderService::Current() { return g_current; }
int RenderService::ScreenWidth() { return g_screenW; }
int RenderService::ScreenHeight() { return g_screenH; }
bool RenderService::Headless() const { return backend_->IsNull(); }
RenderQuality RenderService::Quality() const { return backend_->Quality(); }

void RenderService::SetFullscreen(bool on) {
  fullscreen_ = on;
  backend_->SetFullscreen(on);
}

void RenderService::SetVSync(bool on) {
  vsync_ = on;
  backend_->SetSwapInterval(on ? 1 : 0);
}

int RenderService::SwapInterval() const { return backend_->SwapInterval(); }

bool RenderService::Screenshot(const std::filesystem::path& png) {
  std::string error;
  if (backend_->Screenshot(png, error)) return true;
  Log::Error("Screenshot " + png.string() + ": " + error);
  return false;
}

bool RenderService::ReadPixels(const RenderTexture& rt, std::vector<std::uint8_t>& rgba) {
  return backend_->ReadPixels(rt, rgba);
}

void RenderService::AddOverlay(std::function<void(int, int)> overlay) { overlays_.push_back(std::move(overlay)); }

// After a chain effect_ still points to a target already released, so inEffect_ decides whether it
// may be used; other calls get the defaults with no depth source.
void RenderService::Blit(const Texture* src, RenderTexture* dst, const Material* material) {
  static const EffectState none;
  backend_->Blit(src, dst, material, inEffect_ ? *effect_ : none);
}

// Tests the box as it is now against the saved frustums, including those of cameras that only
// looked. False before the first frame and when no camera rendered.
bool RenderService::InViewLastFrame(const Renderer& r) const {
  Bounds b;
  if (frame_->frustums.empty() || !r.WorldBounds(b)) return false;
  for (const auto& planes : frame_->frustums)
    if (BoxInFrustum(b, planes.data())) return true;
  return false;
}

void RenderService::Render(Scene& scene) {
  int w = g_screenW, h = g_screenH;
  backend_->BeginFrame(w, h);
  g_screenW = std::max(1, w);
  g_screenH = std::max(1, h);

  Frame& frame = *frame_;
  frame.renderers.clear();
  frame.bounds.clear();
  frame.hasBounds.clear();
  frame.cameras.clear();
  frame.light = {};
  // Headless nothing is drawn, so a renderer only matters where a component hears its visibility.
  const bool drawing = !backend_->IsNull() || config_.headlessDrawLists;
  // Without a render world there are no cameras either, and only the overlays and the present run.
  RenderWorld* world = scene.FindSystem<RenderWorld>();
  if (world) {
    for (Renderer* r : world->Renderers()) {
      if (!r->IsActiveAndEnabled()) continue;
      if (!drawing && !r->HasVisibilityListener()) {
        // The next IsVisible call then works out the answer from the saved frustums.
        r->visibleKnown_ = false;
        continue;
      }
      // A listener that joined since the last frame starts from what that frame saw.
      r->ResolveVisibility();
      r->seen_ = false;
      frame.renderers.emplace_back(r);
      Bounds b;
      // The box is read once, so every camera tests the same one. A renderer without a box is
      // never seen and ends the frame invisible.
      frame.hasBounds.push_back(r->WorldBounds(b) ? 1 : 0);
      frame.bounds.push_back(b);
    }
    for (Camera* c : world->Cameras())
      if (c->IsActiveAndEnabled()) frame.cameras.push_back(c);
    // The brightest light lights the scene.
    Light* best = nullptr;
    // Only intensity is compared, and strictly: with 1, 2, 2 the first light of intensity 2 wins.
    for (Light* l : world->Lights())
      if (l->IsActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    if (best) {
      frame.light.present = true;
      // A light shines along its forward axis, while shaders want the direction back towards it.
      frame.light.towardsLight = -best->transform->Forward();
      frame.light.color = best->color * best->intensity;
      frame.light.shadows = best->shadows != LightShadows::None;
      frame.light.shadowStrength = std::clamp(best->shadowStrength, 0.0f, 1.0f);
    }
  }
  // Last frame's frustums may go only now, because the ResolveVisibility calls above tested
  // against them.
  frame.frustums.clear();
  drawCallsNow_ = {};
  // Render-texture cameras first, so screen cameras see this frame's images; then by depth. An
  // insertion sort: stable, and no buffer to allocate for the few cameras a scene has.
  auto before = [](const Camera* a, const Camera* b) {
    // A screen camera at depth 0, a texture camera at 5 and a screen camera at -1 are drawn as
    // texture 5, screen -1, screen 0.
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  std::vector<Camera*>& cameras = frame.cameras;
  for (std::size_t i = 1; i < cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && before(cameras[j], cameras[j - 1]); --j) std::swap(cameras[j], cameras[j - 1]);
  sampledNow_.clear();
  // What materials sample is only worth noting while some camera draws on demand.
  noteSampled_ = false;
  for (const Camera* c : cameras) noteSampled_ = noteSampled_ || (c->targetTexture && c->targetTexture->drawnOnlyWhenShown);
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    // An effect of an earlier camera can run code that disables this one, so its state is checked
    // again.
    Ref<Camera> ref(cameras[i]);
    Camera* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    const RenderTexture* target = c->targetTexture.get();
    // An on-demand target is drawn once, then only in a frame after one whose materials sampled
    // it. If it is first sampled in frame 5, that frame shows the old picture and frame 6 redraws
    // it.
    const bool unseen = drawing && target && target->drawnOnlyWhenShown && target->everDrawn && !sampledLast_.count(target);
    RenderCamera(*c, frame, drawing, unseen);
  }
  // Swapping keeps the storage of both sets; the older one is cleared in the next frame.
  sampledLast_.swap(sampledNow_);
  // Visibility changes after every camera has looked.
  for (auto& ref : frame.renderers) {
    // A callback for one renderer can destroy or disable a later one; a disabled one has already
    // reported invisible in OnDisable.
    Renderer* r = ref.Get();
    if (r && r->IsActiveAndEnabled()) r->SetVisible(r->seen_);
  }
  const int beforeWidgets = backend_->drawCalls;
  backend_->Present(overlays_);
  drawCallsNow_.widgets = backend_->drawCalls - beforeWidgets;
  // Published only once the frame is complete, so overlays that ask during Present still read the
  // previous frame's counts.
  drawCallsLast_ = drawCallsNow_;
}

// Collects textures from the materials of listed draws. Neighbouring draws that share a material
// scan it once, and the set absorbs other repeats.
void RenderService::NoteSampledTextures(const DrawList& list) {
  const Material* last = nullptr;
  auto note = [&](const Material* m) {
    if (!m || m == last) return;
    last = m;
    for (const auto& [name, texture] : m->Textures())
      if (texture) sampledNow_.insert(texture.get());
  };
  for (const MeshDraw& d : list.opaque) note(d.material);
  for (const MeshDraw& d : list.transparent) note(d.material);
  for (const DynamicDraw& d : list.dynamic) note(d.material);
}

void RenderService::RenderCamera(Camera& cam, Frame& frame, bool drawing, bool lookOnly) {
  CameraView view;
  view.view = cam.WorldToCameraMatrix();
  view.projection = cam.ProjectionMatrix();
  view.position = cam.transform->Position();
  view.forward = cam.transform->Forward();
  view.right = cam.transform->Right();
  view.up = cam.transform->Up();
  view.width = cam.PixelWidth();
  view.height = cam.PixelHeight();
  view.nearClip = cam.nearClipPlane;
  view.farClip = cam.farClipPlane;

  // Stored before anything can return early, so a camera that only looks also counts in
  // InViewLastFrame.
  std::array<Plane, 6>& planes = frame.frustums.emplace_back();
  // Projection times view puts the planes in world space, where the renderers' boxes are.
  FrustumPlanes(view.projection * view.view, planes.data());
  DrawList& list = frame.list;
  list.Reset(view);
  for (std::size_t i = 0; i < frame.renderers.size(); ++i) {
    if (!frame.hasBounds[i] || !BoxInFrustum(frame.bounds[i], planes.data())) continue;
    Renderer* r = frame.renderers[i].Get();
    if (!r) continue;
    // Only ever set here, so being seen by one camera is enough whatever the others find.
    r->seen_ = true;
    if (drawing && !lookOnly) r->Submit(list, view);
  }
  // The target keeps its earlier picture.
  if (lookOnly) return;
  if (drawing) {
    list.Sort();
    if (noteSampled_) NoteSampledTextures(list);
  }
  // From now on Render may skip this target while nothing samples it.
  if (cam.targetTexture) cam.targetTexture->everDrawn = true;

  // Handles, because an effect may destroy another component of the chain while it runs.
  std::vector<Ref<Component>>& effects = frame.effects;
  effects.clear();
  for (const auto& c : cam.gameObject->Components())
    if (c->Type().hooks.renderImage && c->IsActiveAndEnabled()) effects.emplace_back(c.get());

  PassDesc pass;
  pass.view = view;
  pass.clear = cam.clearFlags;
  pass.clearColor = cam.backgroundColor;
  if (const Skybox* sky = cam.gameObject->GetComponent<Skybox>(); sky && sky->IsActiveAndEnabled())
    pass.skybox = sky->material.get();
  // A first effect that is a fog hiding the far plane paints over whatever the camera clears to:
  // the camera clears to the fog's colour and shades no sky.
  DistanceFog fog;
  // The order of the tests matters: AsDistanceFog fills in fog before Hides reads it.
  const bool hidingFog = !effects.empty() && effects[0].Get() && effects[0].Get()->AsDistanceFog(fog) &&
                         fog.Hides(cam.farClipPlane);
  if (hidingFog && (pass.clear == CameraClearFlags::Skybox || pass.clear == CameraClearFlags::SolidColor)) {
    pass.clear = CameraClearFlags::SolidColor;
    pass.clearColor = {fog.colour.r, fog.colour.g, fog.colour.b, 1};
    pass.skybox = nullptr;
  }
  pass.light = frame.light;
  pass.ambientSky = ambientSky;
  pass.ambientGround = ambientGround;
  pass.shadowDistance = shadowDistance;
  pass.time = static_cast<float>(Time::GameTime());
  RenderTexture* finalTarget = cam.targetTexture.get();
  // A render-texture view's calls are counted apart, whatever they draw; a screen camera's are
  // split into its view, its shadow maps and its effects.
  const int calls0 = backend_->drawCalls, shadow0 = backend_->shadowDrawCalls;
  // Of 50 calls with 20 for shadows, a screen camera adds 30 to mainView and 20 to shadow; a
  // texture camera adds all 50 to textureViews.
  auto countPass = [&] {
    const int all = backend_->drawCalls - calls0, shadow = backend_->shadowDrawCalls - shadow0;
    if (finalTarget) {
      drawCallsNow_.textureViews += all;
    } else {
      drawCallsNow_.mainView += all - shadow;
      drawCallsNow_.shadow += shadow;
    }
  };

  // At the low quality level such a fog, the camera's only effect, is drawn into the pass itself
  // (the clear above already gives the far plane its colour): no copy of the picture and its
  // depth, no full-screen pass.
  if (hidingFog && effects.size() == 1 && pass.clear == CameraClearFlags::SolidColor &&
      backend_->Quality() == RenderQuality::Low) {
    pass.fogged = true;
    pass.fog = fog;
    // The empty list leads into the direct path below; a fog left in it would be applied a second
    // time.
    effects.clear();
  }
  if (effects.empty()) {
    pass.target = finalTarget;
    backend_->DrawPass(pass, list);
    countPass();
    return;
  }
  // Effects: draw into a scratch target with depth, then hand it down the chain.
  RenderTexture* first = RenderTexture::GetTemporary(view.width, view.height, 24);
  // Only this target is requested with depth. Effects reach it through effect_, so it must outlive
  // the whole chain.
  pass.target = first;
  backend_->DrawPass(pass, list);
  countPass();
  // Taken after the pass, so its calls are not counted again as effects.
  const int effects0 = backend_->drawCalls;
  *effect_ = EffectState{first, cam.nearClipPlane, cam.farClipPlane};
  inEffect_ = true;
  RenderTexture* src = first;
  // Three effects run first to A, A to B, B to the final target; a single one goes straight from
  // first to the final target. Each intermediate is released as soon as it has been read.
  for (std::size_t i = 0; i < effects.size(); ++i) {
    bool last = i + 1 == effects.size();
    RenderTexture* dst = last ? finalTarget : RenderTexture::GetTemporary(view.width, view.height, 0);
    // If an effect's component is gone, a plain copy carries the picture on to the next step.
    if (Component* c = effects[i].Get()) CallImageEffect(*c, src, dst);
    else Blit(src, dst, nullptr);
    if (src != first) RenderTexture::ReleaseTemporary(src);
    src = dst;
  }
  inEffect_ = false;
  RenderTexture::ReleaseTemporary(first);
  (finalTarget ? drawCallsNow_.textureViews : drawCallsNow_.effects) += backend_->drawCalls - effects0;
}

// Headless leaves error untouched and cannot fail here; otherwise a missing GL backend gives
// nullptr.
std::unique_ptr<RenderService> MakeRenderService(const RenderConfig& config, std::string& error) {
  if (config.headless) return std::make_unique<RenderService>(config, std::make_unique<NullBackend>(config));
  std::unique_ptr<RenderBackend> gl = MakeGlBackend(config, error);
  if (!gl) return nullptr;
  return std::make_unique<RenderService>(config, std::move(gl));
}
