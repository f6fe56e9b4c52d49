#pragma once
// The widget service: handles every frame's pointers and typed text for the active scene right
// after input (before physics and updates), and paints the widgets over the 3D view through the
// renderer's overlay when there is a window. Add it once per engine (Install). While it lives, a
// game pad drives the widget focus as the keyboard does.
#include <memory>

#include "platform/core/engine_service.h"

class Engine;
class RenderService;

class UiService : public EngineService {
 public:
  UiService();
  ~UiService() override;

  // The engine's UiService, added if it has none.
  static UiService* Install(Engine& engine);

  void BeginFrame(float unscaledDt) override;
  void Render(Scene& scene) override;
  // After input (0), before the renderer (100).
  int Order() const override { return 50; }

 private:
  RenderService* hooked_ = nullptr;
  int padSource_ = 0;
};
