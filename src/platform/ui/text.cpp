/*
 * Splits the text into coloured runs, breaks them into lines and places each line by the
 * alignment; Draw then paints the runs of a line one after another, with a rim under light glyphs.
 * Layout works in screen pixels, so the font size is multiplied by the scale before anything is
 * measured. Draw repeats the measuring to find where each run starts, so both must use the same
 * size and measure.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/core/core.h"
#include "platform/ui/ui_painter.h"

std::vector<Text::PlacedLine> Text::Layout(const Rect& rect, float scale) const {
  const Color base = DrawColor();
  const std::vector<TextRun> runs = richText ? ParseRichText(text, base) : std::vector<TextRun>{{text, base}};
  const float px = static_cast<float>(fontSize) * scale;
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : 0.0f;
  std::vector<TextLineLayout> lines = LayoutTextLines(runs, px, wrap);
  const float lineHeight = px * lineSpacing;
  const float total = lineHeight * static_cast<float>(lines.size());
  const int a = static_cast<int>(alignment);
  // Relies on TextAnchor listing three columns per row: LowerCenter is 7, so row 2 and column 1.
  // Reordering the enum breaks this.
  const int row = a / 3, col = a % 3;
  float top = rect.YMax();  // screen y grows upwards
  // Centres the block: y 100, height 50 and total 20 give a top of 135, leaving 15 pixels above
  // and below.
  if (row == 1) top = rect.y + (rect.height + total) * 0.5f;
  else if (row == 2) top = rect.y + total;
  std::vector<PlacedLine> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float x = rect.x;
    if (col == 1) x = rect.x + (rect.width - lines[i].width) * 0.5f;
    else if (col == 2) x = rect.XMax() - lines[i].width;
    out.push_back({std::move(lines[i]), {x, top - lineHeight * static_cast<float>(i)}});
  }
  return out;
}

bool Text::OutlinesColour(Color glyphs) const {
  const float luminance = 0.2126f * glyphs.r + 0.7152f * glyphs.g + 0.0722f * glyphs.b;
  return outline && outlineColor.a > 0 && glyphs.a > 0 && luminance > 0.45f;
}

void Text::Draw(UiPainter& painter, const Rect& rect, float scale) const {
  const float px = static_cast<float>(fontSize) * scale;
  const TextMeasureFn& measure = TextMeasure();
  // The rim grows with the glyphs: a pixel at body sizes, more on big titles.
  const float rim = std::max(1.0f, px / 22.0f);
  // The axis offsets are 1.4 because a diagonal step of (1, 1) is about 1.41 long, which keeps the
  // rim evenly thick.
  static constexpr Vector2 kRimOffsets[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1.4f}, {0, 1.4f}, {-1.4f, 0}, {1.4f, 0}};
  for (const PlacedLine& pl : Layout(rect, scale)) {
    Vector2 pos = pl.topLeft;
    for (const TextRun& run : pl.line.runs) {
      if (OutlinesColour(run.color)) {
        Color c = outlineColor;
        // The rim fades with its run, so translucent text does not keep a solid outline.
        c.a *= run.color.a;
        for (const Vector2& o : kRimOffsets) painter.TextLine({pos.x + o.x * rim, pos.y + o.y * rim}, run.text, px, c);
      }
      painter.TextLine(pos, run.text, px, run.color);
      std::string_view s = run.text;
      // Advance by the same per-character widths the layout used.
      for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the UTF-8 length, 0xe4 for instance meaning 3 bytes; the minimum
        // keeps a sequence cut off at the end inside the string.
        const std::size_t n = std::min<std::size_t>(c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1, s.size() - i);
        pos.x += measure(s.substr(i, n), px);
        i += n;
      }
    }
  }
}

void Text::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("text", text);
  f.Field("fontSize", fontSize);
  f.Enum("alignment", alignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  f.Field("richText", richText);
  f.Field("lineSpacing", lineSpacing);
  f.Enum("horizontalOverflow", horizontalOverflow, {"Wrap", "Overflow"});
  f.Field("outline", outline);
  f.Field("outlineColor", outlineColor);
}
