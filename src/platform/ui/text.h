#pragma once
// A text widget: colour tags, "\n" line breaks, word wrap inside its rectangle, nine alignments.
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  // In canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // A dark rim drawn under light glyphs, so they read on any background (bright sky, a dimmed
  // panel); dark glyphs are left as they are.
  bool outline = true;
  Color outlineColor{0.02f, 0.03f, 0.06f, 0.8f};
  // Whether glyphs of this colour get the outline.
  bool OutlinesColour(Color glyphs) const;

  // A laid-out line: its runs and the screen position of its top-left corner.
  struct PlacedLine {
    TextLineLayout line;
    Vector2 topLeft;
  };
  // Lines as they are drawn inside `rect` (screen pixels) at `scale` pixels per canvas unit.
  std::vector<PlacedLine> Layout(const Rect& rect, float scale) const;

  void Draw(UiPainter& painter, const Rect& rect, float scale) const override;
  void Describe(Fields& f) override;
};
