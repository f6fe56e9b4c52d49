#pragma once
// Headless GPU backend: accepts every pass and draws nothing, at the configured screen size.
#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_service.h"

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(const RenderConfig& config)
      : width_(config.width), height_(config.height), quality_(ChooseQuality(config, RenderQuality::High)) {}
  bool IsNull() const override { return true; }
  void BeginFrame(int& width, int& height) override {
    width = width_;
    height = height_;
    drawCalls = 0;
    shadowDrawCalls = 0;
    passes = meshDraws = dynamicDraws = blits = 0;
  }
  void DrawPass(const PassDesc& pass, const DrawList& list) override {
    ++passes;
    lastClear = pass.clear;
    lastClearColor = pass.clearColor;
    lastSky = pass.skybox;
    lastFogged = pass.fogged;
    meshDraws += static_cast<int>(list.opaque.size() + list.transparent.size());
    dynamicDraws += static_cast<int>(list.dynamic.size());
  }
  void Blit(const Texture*, RenderTexture*, const Material*, const EffectState&) override { ++blits; }
  void Present(const std::vector<std::function<void(int, int)>>&) override {}
  bool Screenshot(const std::filesystem::path&, std::string& error) override {
    error = "no screenshot in a headless run";
    return false;
  }
  bool ReadPixels(const RenderTexture&, std::vector<std::uint8_t>&) override { return false; }
  void SetFullscreen(bool) override {}
  RenderQuality Quality() const override { return quality_; }

  // What the last frame would have drawn: camera passes, mesh copies, CPU-built draws, blits.
  int passes = 0, meshDraws = 0, dynamicDraws = 0, blits = 0;
  // How the last pass would have begun: its clear, and the sky material it would have drawn.
  CameraClearFlags lastClear = CameraClearFlags::Skybox;
  Color lastClearColor;
  const Material* lastSky = nullptr;
  bool lastFogged = false;  // the pass drew a distance fog itself

 private:
  int width_, height_;
  RenderQuality quality_;
};

// The OpenGL 3.3 window backend from the "display" backend module; nullptr with `error` set when
// it cannot start (or the module cannot be loaded).
std::unique_ptr<RenderBackend> MakeGlBackend(const RenderConfig& config, std::string& error);
