/*
 * Checks how numbers become text: FormatNumber with a pattern, and FloatToString and IntToString
 * without one. Tables pin down rounding, grouping, literals and special values. The final test
 * instead sends generated bit patterns through FloatToString and reads them back with strtof,
 * which must return the same float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/math/format.h"

TEST(FormatNumber, CustomPatterns) {
  // In a pattern, 0 forces a digit and # shows one only if needed, so 0.5 gives .50 with ##.00 and
  // 0.4 gives empty text with #. A percent sign multiplies by 100 first: 0.256 becomes 25.6 and
  // then 26%.
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {23.456, "##.00", "23.46"},
      {0.5, "##.00", ".50"},
      {0, "##.00", ".00"},
      {38.4, "0", "38"},
      {29.24, ".#", "29.2"},
      {100, ".#", "100"},
      {3, "0.0", "3.0"},
      {-0.001, "0.0", "0.0"},  // rounds to zero: no minus sign
      {-1.25, "0.0", "-1.3"},  // halves away from zero
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {9.995, "0.00", "10.00"},  // rounds on 15 significant digits, not the binary value
      {0.999, "0.00", "1.00"},
      {7, "000", "007"},
      {12345, "00", "12345"},
      {1.5, "0.##", "1.5"},
      {1, "0.##", "1"},
      {0.05, "0.0#", "0.05"},
      {0.4, "#", ""},
      {1234567, "#,##0", "1,234,567"},
      {-1234.5, "#,0.0", "-1,234.5"},
      {999, "#,##0", "999"},
      {0.256, "0%", "26%"},
      {5, "Score: 0", "Score: 5"},
      {5, "'#'0", "#5"},
      {5, "\\#0", "#5"},
      {61.5, "0 m", "62 m"},
      {1e20, "0", "100000000000000000000"},
      {NAN, "0.0", "NaN"},
      {-INFINITY, "0", "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(FormatNumber, FloatsRoundOnTheirOwnPrecision) {
  // 0.285f is 0.284999996... in binary; as a float it reads 0.2850000 and rounds up.
  EXPECT_EQ(FormatNumber(0.285f, "0.00"), "0.29");
  // Widened to double, the same value keeps its digits 0.284999996..., falls below the half and
  // rounds down. The argument's type therefore changes the result.
  EXPECT_EQ(FormatNumber(static_cast<double>(0.285f), "0.00"), "0.28");
  EXPECT_EQ(FormatNumber(23.456f, "##.00"), "23.46");
  EXPECT_EQ(FormatNumber(42, "000"), "042");
}

TEST(FloatToString, ShortestReadableText) {
  // Exponent form doesn't depend on size alone: 16777216 stays plain while the smaller 1e7 becomes
  // 1E+07. Small values switch between 0.0001 and 1E-05. Negative zero loses its sign.
  struct Case {
    float value;
    const char* expected;
  } cases[] = {
      {15, "15"},
      {-1, "-1"},
      {0.7f, "0.7"},
      {0.1f, "0.1"},
      {123.456f, "123.456"},
      {1e-5f, "1E-05"},
      {0.0001f, "0.0001"},
      {1234567, "1234567"},
      {16777216, "16777216"},
      {1e7f, "1E+07"},
      {1.5e10f, "1.5E+10"},
      {3.4028235e38f, "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {0, "0"},
      {-0.0f, "0"},
      {NAN, "NaN"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToString(c.value), c.expected);
  // The smallest int is written as a subtraction because 2147483648 on its own doesn't fit an int.
  EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToString(0), "0");
}

TEST(FloatToString, ReadsBackToTheSameFloat) {
  uint32_t bits = 0x12345678u;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, and the fixed seed makes a failure repeatable.
    bits = bits * 1664525u + 1013904223u;
    float f;
    // Copying the bytes reinterprets the bits as a float, which spreads the samples over signs and
    // exponents.
    std::memcpy(&f, &bits, sizeof f);
    // NaN never equals itself, so it can't pass the comparison below; NaN and the infinities are
    // covered by the table above.
    if (!std::isfinite(f)) continue;
    std::string text = FloatToString(f);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
  }
}
