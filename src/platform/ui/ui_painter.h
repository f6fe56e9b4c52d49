#pragma once
// What a graphic draws with. The windowed build paints through ImGui's draw lists; headless runs
// never paint. Coordinates are screen pixels with the origin at the bottom-left.
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"

class Texture2D;

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  // A filled rectangle.
  virtual void FillRect(const Rect& r, Color c) = 0;
  // A rectangle outline of the given thickness in pixels.
  virtual void StrokeRect(const Rect& r, Color c, float thickness) = 0;
  // An image by resource path; falls back to a filled rectangle when it cannot be loaded.
  virtual void Image(const Rect& r, const std::string& path, Color c) = 0;
  // A texture made at run time (rows bottom-up), re-uploaded whenever its pixels change.
  virtual void Texture(const Rect& r, const Texture2D& texture, Color c) = 0;
  // One line of text whose top-left corner is `topLeft`, glyphs `fontSize` pixels tall.
  virtual void TextLine(Vector2 topLeft, std::string_view utf8, float fontSize, Color c) = 0;
};

// Width in pixels of one character (UTF-8) at a font size. The painter's font installs its own;
// headless runs use an estimate (half an em for Latin, a full em for CJK).
using TextMeasureFn = std::function<float(std::string_view utf8Char, float fontSize)>;
// The measure in use.
const TextMeasureFn& TextMeasure();
// Replaces the measure (nullptr restores the estimate).
void SetTextMeasure(TextMeasureFn fn);
