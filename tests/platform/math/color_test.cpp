/*
 * Checks colour constants, arithmetic, the parsing of HTML colour text and the hex output.
 * Expected values are written as floats or built by Bytes from channel values of 0 to 255. The
 * parser is driven by two tables, one of accepted texts and one of malformed ones, and the second
 * also requires the output to stay untouched. The last test feeds ToHex back into TryParseHtml, so
 * the two formats must stay in step.
 */
#include <gtest/gtest.h>

#include "platform/math/color.h"

namespace {

// Divides by 255, not 256, so 255 gives exactly 1 while 128 gives about 0.50196 rather than 0.5.
// Alpha is opaque unless given.
Color Bytes(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

}  // namespace

TEST(Color, ConstantsHaveTheEngineValues) {
  EXPECT_EQ(Color::Yellow(), (Color{1, 0.92f, 0.016f, 1}));
  EXPECT_EQ(Color::Gray(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Color::Grey(), Color::Gray());
  EXPECT_EQ(Color::Clear(), (Color{0, 0, 0, 0}));
  EXPECT_EQ(Color::Magenta(), (Color{1, 0, 1, 1}));
  EXPECT_EQ(Color::Cyan(), (Color{0, 1, 1, 1}));
  // A default colour is opaque black, which differs from Clear, whose alpha is 0.
  EXPECT_EQ(Color{}, Color::Black());
}

TEST(Color, ArithmeticAndLerp) {
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
  // The factor 3 is clamped to 1, so the result stops at the end colour.
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
  // Alpha is blended like the other channels: halfway from 1 to 0 is 0.5.
  EXPECT_EQ(Color::Lerp(Color::Red(), Color::Clear(), 0.5f), (Color{0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(Color::Yellow() * Color::Gray(), (Color{0.5f, 0.46f, 0.008f, 1}));  // tint
  // Sums aren't clamped: the two opaque alphas add up to 2.
  EXPECT_EQ(Color::Red() + Color::Blue(), (Color{1, 0, 1, 2}));
  EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_NE(Color::Red(), (Color{1, 0.001f, 0, 1}));
}

TEST(Color, TryParseHtmlAcceptsHexAndNames) {
  // Short hex forms double each digit, so #F80 reads as FF 88 00, which is 255, 136, 0. Hex digits
  // and names match in either case.
  struct Case {
    const char* text;
    Color expected;
  } cases[] = {
      {"#fff", Color::White()},
      {"#F80", Bytes(255, 136, 0)},
      {"#f808", Bytes(255, 136, 0, 136)},
      {"#00ff00", Color::Green()},
      {"#1A2b3C", Bytes(0x1a, 0x2b, 0x3c)},
      {"#ff000080", Bytes(255, 0, 0, 128)},
      {"red", Color::Red()},
      {"Navy", Bytes(0, 0, 128)},
      {"darkblue", Bytes(0, 0, 160)},
      {"lightblue", Bytes(173, 216, 230)},
      {"purple", Bytes(128, 0, 128)},
      {"yellow", Bytes(255, 255, 0)},  // the HTML colour, not Color::Yellow()
      {"lime", Color::Green()},
      {"green", Bytes(0, 128, 0)},
      {"grey", Bytes(128, 128, 128)},
      {"gray", Bytes(128, 128, 128)},
      {"silver", Bytes(192, 192, 192)},
      {"orange", Bytes(255, 165, 0)},
      {"brown", Bytes(165, 42, 42)},
      {"maroon", Bytes(128, 0, 0)},
      {"olive", Bytes(128, 128, 0)},
      {"teal", Bytes(0, 128, 128)},
      {"aqua", Color::Cyan()},
      {"fuchsia", Color::Magenta()},
      {"magenta", Color::Magenta()},
      {"cyan", Color::Cyan()},
      {"blue", Color::Blue()},
      {"white", Color::White()},
      {"black", Color::Black()},
  };
  for (const auto& c : cases) {
    // No row expects Clear, so a parse that reports success without writing the colour fails the
    // comparison.
    Color out = Color::Clear();
    EXPECT_TRUE(Color::TryParseHtml(c.text, out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(Color, TryParseHtmlRejectsMalformedInputAndKeepsOutput) {
  // The hex rows have digit counts other than 3, 4, 6 and 8, or characters that aren't hex digits.
  // The others lack the #, carry spaces or extend a known name.
  const char* bad[] = {"",         "#",        "#f",      "#ff",        "#fffff",  "#fffffff", "#fffffffff",
                       "#ggg",     "#12345z",  "ff0000",  "fff",        " red",    "red ",     "reddish",
                       "#ff 000",  "##fff",    "#-12",    "darkbluee",  "rgb(1,2,3)"};
  for (const char* text : bad) {
    // Four distinct values make a partial write to one channel visible.
    Color out{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_FALSE(Color::TryParseHtml(text, out)) << '"' << text << '"';
    EXPECT_EQ(out, (Color{0.1f, 0.2f, 0.3f, 0.4f})) << text;
  }
  Color out;
  // The explicit length keeps the embedded null in the view. Seven characters would fit a # with
  // six digits, so the null itself must cause the rejection.
  EXPECT_FALSE(Color::TryParseHtml(std::string_view("#ff\0fff", 7), out));
}

TEST(Color, ToHexRoundTripsAndClamps) {
  EXPECT_EQ(Color::Red().ToHex(), "#FF0000FF");
  EXPECT_EQ((Color{1, 0.5f, 0, 0}).ToHex(), "#FF800000");
  EXPECT_EQ((Color{2, -1, 0.2f, 1}).ToHex(), "#FF0033FF");
  Color back;
  ASSERT_TRUE(Color::TryParseHtml(Bytes(18, 52, 86, 120).ToHex(), back));
  EXPECT_EQ(back, Bytes(18, 52, 86, 120));
}
