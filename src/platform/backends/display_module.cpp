// The "display" backend module: the SDL window with the OpenGL renderer, widget painting with
// ImGui, and SDL input.
#include <type_traits>

#include "platform/backends/entry_points.h"
#include "platform/input/sdl_input_backend.h"
#include "platform/render/gl_backend.h"
#include "platform/render/render_service.h"
#include "platform/ui/imgui_painter.h"

extern "C" {
RenderBackend* runcube_display_renderer(const RenderConfig& config, std::string& error) {
  auto backend = std::make_unique<GlBackend>(config, error);
  return backend->Ok() ? backend.release() : nullptr;
}

InputBackend* runcube_display_input(int screenWidth, int screenHeight, bool windowEventsOnly) {
  return new SdlInputBackend(screenWidth, screenHeight, windowEventsOnly);
}

void runcube_display_widget_overlay(RenderService& service) {
  // The overlay alone owns the painter, so it goes with the renderer while the GL context lives.
  auto painter = std::make_shared<ImGuiPainter>();
  service.AddOverlay([painter](int width, int height) { painter->Frame(width, height); });
}

bool runcube_display_widget_bakes_glyph(unsigned codepoint) { return ImGuiPainter::BakesGlyph(codepoint); }
}

static_assert(std::is_same_v<decltype(&runcube_display_renderer), BackendEntry::RendererFn>);
static_assert(std::is_same_v<decltype(&runcube_display_input), BackendEntry::InputFn>);
static_assert(std::is_same_v<decltype(&runcube_display_widget_overlay), BackendEntry::WidgetOverlayFn>);
static_assert(std::is_same_v<decltype(&runcube_display_widget_bakes_glyph), BackendEntry::WidgetGlyphFn>);
