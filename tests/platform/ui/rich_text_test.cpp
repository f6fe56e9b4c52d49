// Colour tags and line layout of widget texts.
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_painter.h"

namespace {
// Matches none of the named colours tested below, so a run left in the base colour cannot pass for
// a tagged one.
const Color kBase{0.2f, 0.3f, 0.4f, 1};
const Color kRed{1, 0, 0, 1};

struct TagCase {
  const char* input;
  std::vector<TextRun> runs;
};

// Flattens runs to one string, so a mismatch prints readable text and colours are compared as hex
// rather than as exact floats.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string s;
  for (const TextRun& r : runs) s += "[" + r.text + " " + r.color.ToHex() + "]";
  return s;
}
}  // namespace

TEST(RichText, ParsesColourTags) {
  const Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, green{0, 128 / 255.0f, 0, 1}, orange{1, 165 / 255.0f, 0, 1};
  // A close tag pairs with the nearest open one and returns to the colour around it, so in the
  // nested case d is red again after the white c. An open tag that never gets its close stays in
  // the text, yet pairs after it still count: the last case shows the outer tag as text and z in
  // white.
  const std::vector<TagCase> cases = {
      {"plain", {{"plain", kBase}}},
      {"<color=red>12.50</color>", {{"12.50", kRed}}},
      {"<color=white>.45</color>", {{".45", white}}},
      {"<color=black>9</color>%", {{"9", black}, {"%", kBase}}},
      {"<color=Green>g</color>", {{"g", green}}},
      {"<color=orange>o</color>", {{"o", orange}}},
      {"<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
      {"<color=#FF0000>hex</color>", {{"hex", kRed}}},
      {"<color=\"red\">q</color>", {{"q", kRed}}},
      {"a<color=red>b<color=white>c</color>d</color>e",
       {{"a", kBase}, {"b", kRed}, {"c", white}, {"d", kRed}, {"e", kBase}}},
      // Malformed: shown as written.
      {"<color=red>open", {{"<color=red>open", kBase}}},
      {"close</color>", {{"close</color>", kBase}}},
      {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", kBase}}},
      {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
      {"<color=red x", {{"<color=red x", kBase}}},
      {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
      {"a < b <color=red>c</color>", {{"a < b ", kBase}, {"c", kRed}}},
      {"<color=red>x</color></color>", {{"x", kRed}, {"</color>", kBase}}},
      {"<color=<color=red>y</color>", {{"<color=", kBase}, {"y", kRed}}},
      {"<color=red><color=white>z</color>", {{"<color=red>", kBase}, {"z", white}}},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(Describe(ParseRichText(c.input, kBase)), Describe(c.runs)) << c.input;
  }
}

TEST(RichText, NamedColoursAnyCase) {
  Color c;
  for (const char* name : {"red", "WHITE", "black", "green", "blue", "yellow", "cyan", "magenta", "grey", "gray",
                           "orange", "purple"}) {
    EXPECT_TRUE(RichTextColor(name, c)) << name;
  }
  // A name must match as a whole; starting with red is not enough.
  EXPECT_FALSE(RichTextColor("reddish", c));
}

TEST(RichText, LinesBreakAtNewlinesAndWrapAtSpacesOrBetweenCjk) {
  // The headless measure: half an em for Latin, a quarter for spaces, a full em for CJK.
  const float size = 10;
  // Joins the runs of each line and leaves colours out, so these checks compare only where lines
  // break.
  auto texts = [](const std::vector<TextLineLayout>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      std::string s;
      for (const auto& r : l.runs) s += r.text;
      out.push_back(s);
    }
    return out;
  };
  // A maximum width of 0 turns wrapping off and leaves just the newline breaks.
  EXPECT_EQ(texts(LayoutTextLines({{"one\ntwo", kBase}}, size, 0)), (std::vector<std::string>{"one", "two"}));
  // "aaaa" is 20 wide, a space 2.5: two words fit in 45, not three.
  EXPECT_EQ(texts(LayoutTextLines({{"aaaa aaaa aaaa", kBase}}, size, 45)),
            (std::vector<std::string>{"aaaa aaaa", "aaaa"}));
  // Two characters of 10 fit in 25, a third does not; no space is needed between them.
  EXPECT_EQ(texts(LayoutTextLines({{"中文测试", kBase}}, size, 25)), (std::vector<std::string>{"中文", "测试"}));
  // A word longer than the line is cut: four letters of 5 fill the 20 exactly, which still counts
  // as fitting.
  EXPECT_EQ(texts(LayoutTextLines({{"aaaaaaaa", kBase}}, size, 20)), (std::vector<std::string>{"aaaa", "aaaa"}));
  // Colours survive wrapping.
  const auto lines = LayoutTextLines(ParseRichText("ab <color=red>cd ef</color>", kBase), size, 30);
  // "ab cd" is 22.5 wide and " ef" would bring it to 35, over 30. The space at the break belongs
  // to neither line, so the second line is 10 wide.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Describe(lines[0].runs), Describe({{"ab ", kBase}, {"cd", kRed}}));
  EXPECT_EQ(Describe(lines[1].runs), Describe({{"ef", kRed}}));
  EXPECT_FLOAT_EQ(lines[1].width, 10);
}

TEST(RichText, AlignmentPlacesLinesInTheRect) {
  Text t;
  t.text = "aa\naaaa";
  t.fontSize = 10;
  const Rect r{100, 100, 200, 100};
  struct Case {
    TextAnchor a;
    float firstX, firstTop;
  };
  // y grows upwards, so the top of a line is its larger y. Two lines of 10 make a block of 20:
  // centred on y = 150 it starts at 160, and the 10-wide first line starts at 200 - 5 = 195. At
  // the lower right the block starts at 100 + 20 = 120 and the first line at 300 - 10 = 290.
  for (const Case& c : {Case{TextAnchor::UpperLeft, 100, 200}, Case{TextAnchor::MiddleCenter, 195, 160},
                        Case{TextAnchor::LowerRight, 290, 120}}) {
    t.alignment = c.a;
    const auto lines = t.Layout(r, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].topLeft.x, c.firstX) << static_cast<int>(c.a);
    EXPECT_FLOAT_EQ(lines[0].topLeft.y, c.firstTop) << static_cast<int>(c.a);
    EXPECT_FLOAT_EQ(lines[1].topLeft.y, c.firstTop - 10);
  }
}

namespace {
// Records each glyph run the way a painter receives it.
class RunRecorder : public UiPainter {
 public:
  struct Line {
    Vector2 at;
    std::string text;
    Color color;
  };
  std::vector<Line> lines;
  void FillRect(const Rect&, Color) override {}
  void StrokeRect(const Rect&, Color, float) override {}
  void Image(const Rect&, const std::string&, Color) override {}
  void Texture(const Rect&, const Texture2D&, Color) override {}
  // The view is copied into a string because the recorded line outlives the call.
  void TextLine(Vector2 at, std::string_view s, float, Color c) override { lines.push_back({at, std::string(s), c}); }
};
}  // namespace

// Light glyphs get a dark rim drawn first (behind them) around their own position; dark glyphs
// and texts with the outline off are drawn once.
TEST(TextOutline, LightRunsAreDrawnOverADarkRim) {
  Text t;
  t.text = "<color=white>12</color><color=black>%</color>";
  RunRecorder p;
  t.Draw(p, Rect{0, 0, 400, 40}, 1);
  ASSERT_GE(p.lines.size(), 3u);
  const RunRecorder::Line& white = p.lines[p.lines.size() - 2];
  const RunRecorder::Line& black = p.lines.back();
  EXPECT_EQ(white.text, "12");
  EXPECT_EQ(black.text, "%");
  EXPECT_EQ(p.lines.size(), 8u + 2u) << "eight rim copies for the white run, none for the black";
  // Leaves out the last two entries, the texts themselves. Each rim copy must lie within 2 of the
  // white run but never exactly on it, where the run would cover it.
  for (std::size_t i = 0; i + 2 < p.lines.size(); ++i) {
    EXPECT_EQ(p.lines[i].text, "12");
    EXPECT_LT(p.lines[i].color.r, 0.1f);
    EXPECT_GT(p.lines[i].color.a, 0.5f);
    EXPECT_NEAR(p.lines[i].at.x, white.at.x, 2.0f);
    EXPECT_NEAR(p.lines[i].at.y, white.at.y, 2.0f);
    EXPECT_FALSE(p.lines[i].at.x == white.at.x && p.lines[i].at.y == white.at.y);
  }

  // A fading text fades its rim with it; off means off.
  t.text = "fade";
  t.color = {1, 1, 1, 0.5f};
  p.lines.clear();
  t.Draw(p, Rect{0, 0, 400, 40}, 1);
  // Eight rim copies and the text itself; the rim's alpha is halved along with the text's.
  ASSERT_EQ(p.lines.size(), 9u);
  EXPECT_NEAR(p.lines[0].color.a, t.outlineColor.a * 0.5f, 1e-4f);
  t.outline = false;
  p.lines.clear();
  t.Draw(p, Rect{0, 0, 400, 40}, 1);
  EXPECT_EQ(p.lines.size(), 1u);
}
