#pragma once
// The OpenGL 3.3 core backend on an SDL2 window (backend-only header: includes SDL). The widget
// module uses Window() and GlContext() to start ImGui's SDL2 and OpenGL3 backends.
#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "platform/render/render_backend.h"
#include "platform/render/render_service.h"

class GlBackend final : public RenderBackend {
 public:
  // Opens the window and context; check Ok() and the error.
  GlBackend(const RenderConfig& config, std::string& error);
  ~GlBackend() override;
  bool Ok() const { return ok_; }

  SDL_Window* Window() const { return window_; }
  SDL_GLContext GlContext() const { return context_; }

  bool IsNull() const override { return false; }
  void BeginFrame(int& width, int& height) override;
  void DrawPass(const PassDesc& pass, const DrawList& list) override;
  void Blit(const Texture* src, RenderTexture* dst, const Material* material, const EffectState& fx) override;
  void Present(const std::vector<std::function<void(int, int)>>& overlays) override;
  bool Screenshot(const std::filesystem::path& png, std::string& error) override;
  bool ReadPixels(const RenderTexture& rt, std::vector<std::uint8_t>& rgba) override;
  void SetFullscreen(bool on) override;
  void SetSwapInterval(int interval) override;
  RenderQuality Quality() const override;

  // Whether a shader compiles and links here (cached).
  bool Supports(const class Shader& shader);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool ok_ = false;
};

// The GL backend of a service, or nullptr when it runs headless.
inline GlBackend* GlBackendOf(RenderService& service) { return dynamic_cast<GlBackend*>(&service.Backend()); }
