#pragma once
// The C entry points of the backend modules: the names each module exports and the engine looks
// up (BackendModule::Function), with their signatures. Both sides include this header, so a change
// of signature fails to build on both. Each returns a new object the caller owns, or nullptr.
#include <string>

class AudioDevice;
class InputBackend;
class RenderBackend;
class RenderService;
class VideoSource;
struct RenderConfig;

namespace BackendEntry {
// "display": the OpenGL 3.3 renderer on a new SDL window; nullptr with `error` set when none opens.
inline constexpr const char kRenderer[] = "runcube_display_renderer";
using RendererFn = RenderBackend* (*)(const RenderConfig& config, std::string& error);

// "display": SDL input; only window resizes and quit when a script plays the input.
inline constexpr const char kInput[] = "runcube_display_input";
using InputFn = InputBackend* (*)(int screenWidth, int screenHeight, bool windowEventsOnly);

// "display": paints the active scene's widgets over every frame the service presents.
inline constexpr const char kWidgetOverlay[] = "runcube_display_widget_overlay";
using WidgetOverlayFn = void (*)(RenderService& service);

// "display": whether the widget font has a glyph for a code point (what texts may use).
inline constexpr const char kWidgetGlyph[] = "runcube_display_widget_bakes_glyph";
using WidgetGlyphFn = bool (*)(unsigned codepoint);

// "audio": the SDL2_mixer sound device, SDL's silent "dummy" driver when asked; nullptr with
// `error` set when it cannot open.
inline constexpr const char kAudioDevice[] = "runcube_audio_device";
using AudioDeviceFn = AudioDevice* (*)(bool dummyDriver, std::string& error);

// "video": an FFmpeg decoder, not yet open.
inline constexpr const char kVideoDecoder[] = "runcube_video_decoder";
using VideoDecoderFn = VideoSource* (*)();
}  // namespace BackendEntry
