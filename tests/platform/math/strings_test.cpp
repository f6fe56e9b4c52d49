/*
 * Runs the text helpers on small literal inputs, with the edge cases where a plausible
 * implementation would differ: number limits, stray signs, empty strings and invalid patterns.
 * Failures are reported through return values or the log, and an output or input text keeps a
 * defined value.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/math/strings.h"

TEST(TryParseInt, AcceptsWhatIntParseAccepts) {
  struct Case {
    const char* text;
    int value;
  } good[] = {{"42", 42},   {" 42 ", 42},  {"\t12\n", 12}, {"+7", 7}, {"-0", 0}, {"007", 7},
              {"-15", -15}, {"2147483647", 2147483647},    {"-2147483648", -2147483647 - 1}};
  for (const auto& c : good) {
    // No row expects -99, so a match proves that the value was written.
    int out = -99;
    EXPECT_TRUE(TryParseInt(c.text, out)) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST(TryParseInt, RejectsEverythingElseAndZeroesOutput) {
  const char* bad[] = {"",    "   ", "-",   "+",    "4 2", "4.0",        "0x10",          "1e3",
                       "--1", "+-1", "12a", "a12",  "- 5", "2147483648", "-2147483649", "99999999999999999999"};
  for (const char* text : bad) {
    // Starting from 5 shows that a failed parse clears the output.
    int out = 5;
    EXPECT_FALSE(TryParseInt(text, out)) << '"' << text << '"';
    EXPECT_EQ(out, 0) << text;
  }
}

TEST(RegexReplace, ReplacesAndSurvivesBadPatterns) {
  EXPECT_EQ(RegexReplace("a1b22c", "[0-9]+", "#"), "a#b#c");
  EXPECT_EQ(RegexReplace("level_12", "level_(\\d+)", "L$1"), "L12");
  EXPECT_EQ(RegexReplace("abc", "x", "y"), "abc");
  Log::SetStderr(false);
  LogCapture capture;
  // The unclosed group is an invalid pattern, so the text comes back unchanged and an error is
  // logged.
  EXPECT_EQ(RegexReplace("keep (me)", "(", "z"), "keep (me)");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "RegexReplace"));
  Log::SetStderr(true);
}

TEST(Strings, SplitKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("a,,b", ','), (V{"a", "", "b"}));
  // The piece count is the separator count plus one, so empty text yields one empty piece.
  EXPECT_EQ(Split("", ','), (V{""}));
  EXPECT_EQ(Split(",a,", ','), (V{"", "a", ""}));
  EXPECT_EQ(Split("one", ','), (V{"one"}));
}

TEST(Strings, TrimCaseAndAffixes) {
  EXPECT_EQ(Trim("  \t hi there \r\n"), "hi there");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(ToLower("MiXeD 123 \xC3\x89"), "mixed 123 \xC3\x89");  // non-ASCII bytes untouched
  EXPECT_EQ(ToUpper("MiXeD 123"), "MIXED 123");
  EXPECT_TRUE(StartsWith("portal_blue", "portal_"));
  EXPECT_FALSE(StartsWith("po", "portal_"));
  EXPECT_TRUE(EndsWith("level.json", ".json"));
  // A suffix longer than the text cannot match.
  EXPECT_FALSE(EndsWith("json", ".json"));
  EXPECT_TRUE(StartsWith("x", ""));
}
