#pragma once
// The GPU side of the renderer: OpenGL 3.3 (gl_backend) or the null backend for headless runs.
// The RenderService decides what is drawn (cameras, culling, visibility, image-effect chains);
// a backend only draws it.
//
// Every shader gets "#version 330 core" and these inputs prepended:
//   vertex:   in vec3 aPosition; in vec3 aNormal; in vec2 aUV; in vec4 aColor (particles; white
//             otherwise); in mat4 aModel (object to world, per instance)
//   both:     uniform mat4 _View, _Projection, _ViewProjection; vec3 _WorldSpaceCameraPos;
//             vec4 _Time (t/20, t, 2t, 3t); vec4 _ScreenParams (width, height, 1+1/w, 1+1/h)
//   lighting: vec3 _LightDir (towards the light), vec3 _LightColor (colour x intensity),
//             vec3 _AmbientSky, _AmbientGround; shadows: mat4 _ShadowMatrix, float _ShadowStrength
//             (0 when off), sampler2DShadow _ShadowMap; the fragment helpers
//             float ShadowAt(vec3 worldPos, vec3 worldNormal) (1 lit .. 0 shadowed) and
//             vec3 LitColor(vec3 albedo, vec3 worldNormal, vec3 worldPos)
//   image effects (Graphics::Blit; aPosition is the full-screen quad in clip space, aUV 0..1):
//             sampler2D _MainTex (the source), vec4 _MainTex_TexelSize (1/w, 1/h, w, h),
//             sampler2D _CameraDepthTexture (depth 0..1 of the camera that drew the source),
//             vec4 _ProjectionParams (1, near, far, 1/far),
//             vec4 _ZBufferParams (1 - far/near, far/near, x/far, y/far):
//               Linear01Depth(d) = 1 / (_ZBufferParams.x * d + _ZBufferParams.y),
//               LinearEyeDepth(d) = 1 / (_ZBufferParams.z * d + _ZBufferParams.w)
//             (both also defined as helper functions).
//   sky (a camera's Skybox material): aPosition.xy is the full-screen quad in clip space, drawn
//             at the far plane; uniform mat4 _InvViewProjection turns clip space back into world
//             space, so normalize(p.xyz / p.w - _WorldSpaceCameraPos) of
//             p = _InvViewProjection * vec4(aPosition.xy, 1, 1) is the view direction.
// Material parameters are uniforms of their names (float, vec4 for colours and vectors, mat4,
// sampler2D for textures).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/distance_fog.h"
#include "platform/render/draw_list.h"

class Material;
class RenderTexture;
class Texture;
enum class RenderQuality;

enum class CameraClearFlags;

struct LightState {
  bool present = false;
  Vector3 towardsLight{0, 1, 0};
  Color color{1, 1, 1, 1};  // times intensity
  bool shadows = false;
  float shadowStrength = 1;
};

// One camera's pass.
struct PassDesc {
  CameraView view;
  CameraClearFlags clear;
  Color clearColor;
  RenderTexture* target = nullptr;  // nullptr: the frame (screen)
  const Material* skybox = nullptr;  // with clear Skybox: the sky's material (nullptr: built-in)
  LightState light;
  Color ambientSky, ambientGround;
  float shadowDistance = 60;
  float time = 0;
  // A distance fog drawn into the pass itself (see distance_fog.h): each surface takes it by its
  // own distance from the camera.
  bool fogged = false;
  DistanceFog fog;
};

// What image-effect shaders read about the camera whose image they process.
struct EffectState {
  RenderTexture* depthSource = nullptr;  // render texture holding the camera's depth
  float nearClip = 0.3f, farClip = 1000;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool IsNull() const = 0;
  // Starts a frame; gives the drawable size in pixels.
  virtual void BeginFrame(int& width, int& height) = 0;
  // Draws one camera's list into its target.
  virtual void DrawPass(const PassDesc& pass, const DrawList& list) = 0;
  // Full-screen pass of src through the material (nullptr: plain copy) into dst (nullptr: the frame).
  virtual void Blit(const Texture* src, RenderTexture* dst, const Material* material, const EffectState& fx) = 0;
  // Runs the overlays over the finished frame, then shows it.
  virtual void Present(const std::vector<std::function<void(int, int)>>& overlays) = 0;
  // Writes the last presented frame as PNG; false with `error` set.
  virtual bool Screenshot(const std::filesystem::path& png, std::string& error) = 0;
  // RGBA8 pixels of a render texture, rows from the bottom; false if it has never been drawn.
  virtual bool ReadPixels(const RenderTexture& rt, std::vector<std::uint8_t>& rgba) = 0;
  virtual void SetFullscreen(bool on) = 0;
  virtual RenderQuality Quality() const = 0;
  // Frames wait for the display's refresh (1) or not (0). SwapInterval is the one asked for: a
  // driver may not honour it (a virtual display has no refresh to wait for).
  virtual void SetSwapInterval(int interval) { swapInterval_ = interval; }
  int SwapInterval() const { return swapInterval_; }
  // Draw calls issued since BeginFrame, all of them, and of those the shadow map's.
  int drawCalls = 0;
  int shadowDrawCalls = 0;

 private:
  int swapInterval_ = 0;
};
