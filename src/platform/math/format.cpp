/*
 * Turns numbers into text, either through a placeholder pattern or as the shortest text for a
 * float. Pattern formatting reads the pattern twice with the same walker: first to count
 * placeholders and find the required zeros, then to emit literals and digits in place. Between the
 * passes the value is scaled for percent signs, cut to a fixed number of significant digits, and
 * rounded to the pattern's decimals. Doing the rounding on decimal digits rather than on the
 * binary value is what makes halves behave as they read.
 */
#include "platform/math/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A non-negative decimal: value = 0.d0 d1 d2 ... * 10^scale.
struct Decimal {
  std::vector<int> digits;
  int scale = 0;

  // Positions outside the stored digits read as 0, which supplies trailing zeros, the zeros after
  // the point in small numbers, and the whole of an empty (zero) decimal.
  int At(int i) const { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : 0; }
};

// The first `precision` significant digits of |value|, correctly rounded.
Decimal ToDecimal(double value, int precision) {
  Decimal d;
  if (value == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
  const char* p = buf;
  // Only digit characters are kept, so the decimal separator is skipped. With 1234.5 the digits
  // are 1, 2, 3, 4, 5, 0... and the exponent 3 becomes scale 4, since the point sits before the
  // first digit.
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p - '0');
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  d.scale = exponent + 1;
  return d;
}

// Rounds half away from zero to `fraction` digits after the point.
void RoundTo(Decimal& d, int fraction) {
  int keep = d.scale + fraction;
  int n = static_cast<int>(d.digits.size());
  if (keep >= n) return;
  // The value is below a tenth of the last kept place, so it cannot round up: 0.004 to one decimal
  // has scale -2 and keep -1. With keep equal to 0 the first digit still decides, so 0.05 becomes
  // 0.1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  bool up = d.digits[keep] >= 5;
  d.digits.resize(keep);
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == 9) d.digits[i--] = 0;
  if (i >= 0) {
    ++d.digits[i];
  } else {
    // The carry ran past the front, so the number gains a digit: 9.96 to one decimal goes from
    // digits 9, 9 to 1, 0, 0, and scale 1 becomes 2, giving 10.0.
    d.digits.insert(d.digits.begin(), 1);
    ++d.scale;
  }
}

// Placeholder layout of a pattern.
struct Layout {
  int intPlaceholders = 0;
  int firstZeroInt = -1;
  int fracPlaceholders = 0;
  int lastZeroFrac = -1;
  bool hasPoint = false;
  bool grouping = false;
  int percents = 0;
};

// Walks a pattern calling `visit(kind, ch)` per element: 'L' literal, '0'/'#' placeholder,
// '.' decimal point, ',' comma, '%' percent.
template <typename Visit>
void Walk(std::string_view pattern, Visit&& visit) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\'' || c == '"') {
      size_t end = pattern.find(c, i + 1);
      // An unclosed quote makes the rest of the pattern literal.
      if (end == std::string_view::npos) end = pattern.size();
      for (size_t j = i + 1; j < end; ++j) visit('L', pattern[j]);
      i = end;
    } else if (c == '\\') {
      // The escaped character is consumed here, so an escaped placeholder is not counted as one. A
      // backslash at the very end yields nothing.
      if (i + 1 < pattern.size()) visit('L', pattern[++i]);
    } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
      visit(c, c);
    } else {
      visit('L', c);
    }
  }
}

Layout Analyse(std::string_view pattern) {
  Layout l;
  bool pendingComma = false;
  Walk(pattern, [&](char kind, char) {
    switch (kind) {
      case '0':
      case '#':
        if (l.hasPoint) {
          if (kind == '0') l.lastZeroFrac = l.fracPlaceholders;
          ++l.fracPlaceholders;
        } else {
          if (kind == '0' && l.firstZeroInt < 0) l.firstZeroInt = l.intPlaceholders;
          // A comma counts only with integer placeholders on both sides, so the decision waits
          // until the next placeholder arrives.
          if (pendingComma) l.grouping = true;
          ++l.intPlaceholders;
        }
        pendingComma = false;
        break;
      case '.':
        l.hasPoint = true;
        pendingComma = false;
        break;
      case ',':
        if (!l.hasPoint && l.intPlaceholders > 0) pendingComma = true;
        break;
      case '%':
        ++l.percents;
        break;
      default:
        break;
    }
  });
  return l;
}

std::string Format(double value, std::string_view pattern, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  Layout l = Analyse(pattern);
  // Scaling comes before rounding, so 0.256 with "0%" rounds 25.6 and prints "26%".
  for (int i = 0; i < l.percents; ++i) value *= 100;
  // Limiting the significant digits first hides binary error: the double nearest 1.005 is slightly
  // smaller, but at 15 digits it is 1.005 again, so "0.00" gives "1.01".
  Decimal d = ToDecimal(value, precision);
  RoundTo(d, l.fracPlaceholders);

  std::string intDigits;
  for (int i = 0; i < d.scale; ++i) intDigits.push_back(static_cast<char>('0' + d.At(i)));
  size_t nonZero = intDigits.find_first_not_of('0');
  intDigits = nonZero == std::string::npos ? "" : intDigits.substr(nonZero);
  // Every integer placeholder from the first '0' onwards must show a digit. "#,##0" has four with
  // the '0' at index 3, so the minimum is 1; "00" pads 5 to "05". Without a '0', a zero integer
  // part prints nothing.
  int minInt = l.firstZeroInt >= 0 ? l.intPlaceholders - l.firstZeroInt : 0;
  if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');

  std::string fracDigits;
  for (int j = 0; j < l.fracPlaceholders; ++j) fracDigits.push_back(static_cast<char>('0' + d.At(d.scale + j)));
  int fracCount = l.lastZeroFrac + 1;
  // Decimals up to the last '0' placeholder stay, and later ones only as far as the last non-zero
  // digit: 1.25 with "0.0##" has digits "250" and keeps two.
  for (int j = l.fracPlaceholders - 1; j >= fracCount; --j) {
    if (fracDigits[j] != '0') {
      fracCount = j + 1;
      break;
    }
  }
  fracDigits.resize(fracCount);

  bool isZero = intDigits.find_first_not_of('0') == std::string::npos &&
                fracDigits.find_first_not_of('0') == std::string::npos;
  std::string out;
  // The sign goes before the whole output, literals included, so -5 with "$0" prints "-$5".
  if (value < 0 && !isZero) out.push_back('-');

  int intLen = static_cast<int>(intDigits.size());
  auto emitInt = [&](int index) {
    out.push_back(intDigits[index]);
    // Separators follow the count of digits still to come, not where the comma stands in the
    // pattern: 1234 puts one after the 1, with three digits remaining.
    int remaining = intLen - index - 1;
    if (l.grouping && remaining > 0 && remaining % 3 == 0) out.push_back(',');
  };
  int intSeen = 0, fracSeen = 0;
  bool pastPoint = false;
  Walk(pattern, [&](char kind, char c) {
    switch (kind) {
      case '0':
      case '#':
        if (pastPoint) {
          if (fracSeen < fracCount) out.push_back(fracDigits[fracSeen]);
          ++fracSeen;
        } else {
          // The first placeholder also takes every digit that has no placeholder of its own.
          if (intSeen == 0)
            for (int i = 0; i < intLen - l.intPlaceholders; ++i) emitInt(i);
          // Digits align to the right of the placeholders. 1234 with "00" has already emitted 1
          // and 2, leaving indexes 2 and 3; 5 with "###" gives -2 and -1, which are skipped, then
          // 0.
          int index = intLen - l.intPlaceholders + intSeen;
          if (index >= 0) emitInt(index);
          ++intSeen;
        }
        break;
      case '.':
        if (pastPoint) break;
        pastPoint = true;
        // With no integer placeholder to carry them, the integer digits go out just before the
        // point: 12.5 with ".00" prints "12.50".
        if (l.intPlaceholders == 0)
          for (int i = 0; i < intLen; ++i) emitInt(i);
        if (fracCount > 0) out.push_back('.');
        break;
      case ',':
        break;
      default:
        out.push_back(c);
        break;
    }
  });
  return out;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) { return Format(value, pattern, 15); }

std::string FormatNumber(float value, std::string_view pattern) {
  // Widening 0.1f to double exposes digits such as 0.10000000149; seven significant digits drop
  // them.
  return Format(static_cast<double>(value), pattern, 7);
}

std::string FloatToString(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  char buf[64];
  // Without a precision argument, to_chars writes the fewest digits that read back to the same
  // float.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  std::string digits;
  size_t e = sci.find('e');
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits.push_back(sci[i]);
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  int scale = exponent + 1;
  int count = static_cast<int>(digits.size());
  std::string out = value < 0 ? "-" : "";
  // Plain decimals for everyday magnitudes, exponent form for tiny or huge ones.
  int maxDigits = count > 7 ? count : 7;
  // 10000000 has one digit and scale 8, above the limit of 7, so it prints "1E+07". 16777216 needs
  // eight digits, which raises the limit to 8 and keeps it plain. At the small end 0.0001 has
  // scale -3 and stays plain.
  if (scale > maxDigits || scale < -3) {
    out += digits[0];
    if (count > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (scale <= 0) return out + "0." + std::string(-scale, '0') + digits;
  if (scale >= count) return out + digits + std::string(scale - count, '0');
  return out + digits.substr(0, scale) + "." + digits.substr(scale);
}

std::string IntToString(int value) { return std::to_string(value); }
