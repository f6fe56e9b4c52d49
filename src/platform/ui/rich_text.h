#pragma once
// Colour tags in widget texts and line layout. Tags: <color=NAME> or <color=#rrggbb> /
// <color=#rrggbbaa> (quotes around the value allowed), closed by </color>, nestable. A tag that
// does not parse or has no partner is shown as plain text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

struct TextRun {
  std::string text;
  Color color;
};

// Splits text into runs of one colour; `base` is the colour outside every tag. Adjacent runs of
// the same colour are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);
// A named colour of the tags (red, white, black, green, blue, yellow, cyan, magenta, grey/gray,
// orange, purple, ...), any case; false if unknown.
bool RichTextColor(std::string_view name, Color& out);

struct TextLineLayout {
  std::vector<TextRun> runs;
  float width = 0;
};

// Breaks runs into lines at "\n" and, when maxWidth > 0, wraps at spaces (or between CJK
// characters, or inside a word longer than the line) so no line is wider than maxWidth.
std::vector<TextLineLayout> LayoutTextLines(const std::vector<TextRun>& runs, float fontSize, float maxWidth);
