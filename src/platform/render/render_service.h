#pragma once
// The window and renderer service. Each frame (Render) it draws every enabled camera of the
// scene: render-texture cameras first, then screen cameras, each group by depth; culls renderers
// against each camera's frustum, runs the camera's image-effect chain (OnRenderImage on the
// components of its object, in order), then the overlays (widgets) and presents. Visibility
// callbacks follow the frustum tests of all cameras. Headless, the null backend runs the same
// passes without drawing, at a fixed screen size.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/math/color.h"

class RenderBackend;
class Camera;
class RenderTexture;
class Renderer;
struct Bounds;
struct EffectState;

// How much the renderer spends on a frame. Low drops multisampling, halves the shadow map and
// filters shadows with one lookup, so a software renderer keeps a course above 30 frames a second.
enum class RenderQuality { Low, High };

struct RenderConfig {
  bool headless = false;
  int width = 1280, height = 720;
  bool fullscreen = false;
  std::string title = "Runcube";
  bool vsync = true;
  int frameCap = 120;  // frames per second at most (0: no cap)
  int msaa = 4;        // samples for the screen at high quality (0: none)
  // The quality level: `quality` (the command line) beats `storedQuality` (the player's saved
  // choice), which beats what the renderer detects (low on software renderers).
  std::optional<RenderQuality> quality;
  std::optional<RenderQuality> storedQuality;
  // Headless: still cull every renderer and fill each camera's draw list (tests of what would be
  // drawn). Off, a headless frame tests only the renderers whose objects hear their visibility.
  bool headlessDrawLists = false;
};

// The quality a run draws at, by the order above. (Inline: the display module calls it too.)
inline RenderQuality ChooseQuality(const RenderConfig& config, RenderQuality detected) {
  if (config.quality) return *config.quality;
  if (config.storedQuality) return *config.storedQuality;
  return detected;
}
// Whether a GL_RENDERER string names a CPU rasteriser (Mesa's llvmpipe or softpipe).
inline bool IsSoftwareRenderer(std::string_view glRenderer) {
  return glRenderer.find("llvmpipe") != std::string_view::npos || glRenderer.find("softpipe") != std::string_view::npos;
}
// "low" or "high"; false for anything else.
bool ParseRenderQuality(std::string_view name, RenderQuality& out);

class RenderService : public EngineService {
 public:
  RenderService(const RenderConfig& config, std::unique_ptr<RenderBackend> backend);
  ~RenderService() override;

  // The service of the current engine, or nullptr.
  static RenderService* Current();
  // Size of the screen in pixels (the window's drawable, the headless size, or 1280 x 720 when
  // there is no renderer).
  static int ScreenWidth();
  static int ScreenHeight();

  bool Headless() const;
  // The quality level in use (headless: as chosen, though nothing is drawn).
  RenderQuality Quality() const;
  void SetFullscreen(bool on);
  bool Fullscreen() const { return fullscreen_; }
  // Vertical sync: frames wait for the display's refresh.
  void SetVSync(bool on);
  bool VSync() const { return vsync_; }
  // The swap interval asked of the driver (1 with vertical sync, else 0).
  int SwapInterval() const;
  // Writes the last presented frame as PNG; false with an error logged (always headless).
  bool Screenshot(const std::filesystem::path& png);
  // RGBA8 pixels of a render texture as last drawn; false headless or if never drawn.
  bool ReadPixels(const RenderTexture& rt, std::vector<std::uint8_t>& rgba);
  // Drawn after every camera each frame with the GL context current (never headless).
  void AddOverlay(std::function<void(int width, int height)> overlay);
  // Draw calls of the last frame (0 headless), in all and by pass: screen cameras (with their
  // skies), the shadow maps they drew, image effects, the widget overlay, and cameras drawing
  // into render textures (such as portal views, their shadows and effects included).
  struct DrawCalls {
    int mainView = 0, shadow = 0, effects = 0, widgets = 0, textureViews = 0;
    int Total() const { return mainView + shadow + effects + widgets + textureViews; }
  };
  int DrawCallsLastFrame() const { return drawCallsLast_.Total(); }
  const DrawCalls& DrawCallsByPassLastFrame() const { return drawCallsLast_; }
  RenderBackend& Backend() { return *backend_; }
  // Graphics::Blit: a full-screen pass with the current camera's effect inputs.
  void Blit(const class Texture* src, RenderTexture* dst, const class Material* material);

  // Ambient light from above and below; how far shadows reach from the camera.
  Color ambientSky{0.52f, 0.58f, 0.68f, 1};
  Color ambientGround{0.30f, 0.28f, 0.26f, 1};
  float shadowDistance = 60;

  void Render(Scene& scene) override;
  int Order() const override { return 100; }

  // Whether the renderer, where it is now, lies in the view of a camera of the last frame.
  bool InViewLastFrame(const Renderer& r) const;

 private:
  struct Frame;
  // With `lookOnly` the camera only tests what it sees (visibility) and draws nothing.
  void RenderCamera(Camera& cam, Frame& frame, bool drawing, bool lookOnly = false);
  // The textures materials drawn this frame and the last sample (for targets drawn only when shown).
  void NoteSampledTextures(const class DrawList& list);
  std::unordered_set<const Texture*> sampledLast_, sampledNow_;
  bool noteSampled_ = false;
  RenderConfig config_;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<std::function<void(int, int)>> overlays_;
  bool fullscreen_ = false;
  bool vsync_ = true;
  DrawCalls drawCallsLast_, drawCallsNow_;
  RenderService* previous_ = nullptr;
  std::unique_ptr<Frame> frame_;
  std::unique_ptr<EffectState> effect_;  // the camera whose effect chain runs, while inEffect_
  bool inEffect_ = false;
};

// The renderer for a run: the OpenGL window, or the null backend when config.headless. nullptr
// with `error` set when no window can be made (no display, no GL 3.3).
std::unique_ptr<RenderService> MakeRenderService(const RenderConfig& config, std::string& error);
