#pragma once
// Number-to-text in the .NET style the game's HUD and menus were designed around.
#include <string>
#include <string_view>
#include <type_traits>

// Formats with a .NET custom numeric pattern: '0' required digit, '#' optional digit, '.' decimal
// point, ',' between integer placeholders groups thousands, '%' scales by 100, '...' or "..." and
// '\' quote literals, anything else is copied. Halves round away from zero (on the value's first
// 15 significant digits) and a result that rounds to zero has no minus sign.
std::string FormatNumber(double value, std::string_view pattern);
// As above, but rounding on the float's first 7 significant digits as float formatting does.
std::string FormatNumber(float value, std::string_view pattern);
// As above for integer values.
template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::string FormatNumber(T value, std::string_view pattern) {
  return FormatNumber(static_cast<double>(value), pattern);
}
// Shortest text that reads back as the same float: "15", "-1", "0.7", "1E-05", "1E+07";
// "NaN", "Infinity", "-Infinity" for the special values.
std::string FloatToString(float value);
// Decimal text of an int.
std::string IntToString(int value);
