#pragma once
// Paints widgets with ImGui's draw lists and font atlas (no ImGui widgets): one full-screen
// transparent window per frame. Needs the GL context current; made lazily on the first frame.
#include <map>
#include <string>

#include "platform/ui/ui_painter.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

class ImGuiPainter : public UiPainter {
 public:
  ImGuiPainter();
  ~ImGuiPainter() override;

  // One frame at this framebuffer size: paints the active scene's widgets.
  void Frame(int width, int height);

  void FillRect(const Rect& r, Color c) override;
  void StrokeRect(const Rect& r, Color c, float thickness) override;
  void Image(const Rect& r, const std::string& path, Color c) override;
  void Texture(const Rect& r, const Texture2D& texture, Color c) override;
  void TextLine(Vector2 topLeft, std::string_view utf8, float fontSize, Color c) override;

  // Whether the font atlas has a glyph for this code point: what the game's texts may use.
  static bool BakesGlyph(unsigned codepoint);

  // The CJK-capable font file the atlas is built from.
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  // Latin letters (the CJK font has none); skipped when the system lacks it.
  static constexpr const char* kLatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Pixel size the glyphs are baked at; other sizes scale from it.
  static constexpr float kBakeSize = 32.0f;

 private:
  bool Init();
  unsigned TextureFor(const std::string& path);

  ImGuiContext* ctx_ = nullptr;
  ImFont* font_ = nullptr;
  ImDrawList* list_ = nullptr;
  bool initTried_ = false;
  bool ok_ = false;
  float sx_ = 1, sy_ = 1, screenH_ = 0;
  std::map<std::string, unsigned> textures_;  // 0: could not load
  struct LiveTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
  };
  std::map<std::uint64_t, LiveTexture> live_;  // run-time textures by GPU id
};
