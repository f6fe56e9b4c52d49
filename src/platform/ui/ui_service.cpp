/*
 * Connects the widgets to the engine's frame: BeginFrame has the active scene's UiSystem process
 * input, and Render hands the renderer to the overlay function once. The constructor registers the
 * pad as a command source and the destructor removes it by the same id.
 */
#include "platform/ui/ui_service.h"

#include "platform/backends/entry_points.h"
#include "platform/core/backend_module.h"
#include "platform/core/core.h"
#include "platform/render/render_service.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/ui_system.h"

UiService::UiService() {
  auto pad = std::make_shared<PadNavigation>();
  padSource_ = AddNavCommandSource([pad] { return pad->Read(Time::UnscaledDeltaTime()); });
}

UiService::~UiService() { RemoveNavCommandSource(padSource_); }

UiService* UiService::Install(Engine& engine) {
  if (UiService* s = engine.FindService<UiService>()) return s;
  auto service = std::make_unique<UiService>();
  UiService* raw = service.get();
  engine.AddService(std::move(service));
  return raw;
}

void UiService::BeginFrame(float) {
  Engine* e = Engine::Current();
  Scene* s = e ? e->ActiveScene() : nullptr;
  if (UiSystem* ui = s ? s->FindSystem<UiSystem>() : nullptr) ui->ProcessFrame();
}

void UiService::Render(Scene&) {
  RenderService* rs = Engine::Current() ? Engine::Current()->FindService<RenderService>() : nullptr;
  // Render runs repeatedly, so hooked_ limits the hook to once per renderer. It is set before the
  // lookup, so a display module without the overlay is not asked again.
  if (!rs || rs == hooked_ || rs->Headless()) return;
  hooked_ = rs;
  // The painter draws with ImGui, which lives in the display backend module beside the renderer.
  auto overlay = BackendModule::Function<BackendEntry::WidgetOverlayFn>("display", BackendEntry::kWidgetOverlay);
  if (overlay) overlay(*rs);
}
