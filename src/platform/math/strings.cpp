/*
 * Parses numbers and does small string work on ASCII characters alone, so the results do not vary
 * with the C locale. The functions share no state. Both parsers write a parsed value only after
 * the whole text has been accepted.
 */
#include "platform/math/strings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <regex>

#include "platform/log/log.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool ParseFiniteFloat(std::string_view text, float& out) {
  // std::from_chars takes no leading plus, so it is removed here. The second check keeps "+-1"
  // from being read as -1.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  float v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The pointer check rejects leftovers such as the "x" in "1.5x".
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool TryParseInt(std::string_view text, int& out) {
  out = 0;
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  while (n > i && (IsSpace(text[n - 1]) || text[n - 1] == '\0')) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  int64_t value = 0;
  for (; i < n; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // 2147483648 is the magnitude of INT32_MIN, so it must survive until the sign is applied:
    // "-2147483648" passes and "2147483648" fails below. Leaving early also keeps a long run of
    // digits from overflowing value.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  out = static_cast<int>(value);
  return true;
}

std::string RegexReplace(const std::string& input, const std::string& pattern, const std::string& replacement) {
  try {
    // The pattern is compiled on each call, which costs time in a loop.
    std::regex re(pattern, std::regex::ECMAScript);
    return std::regex_replace(input, re, replacement);
  } catch (const std::regex_error& e) {
    Log::Error("RegexReplace: bad pattern '" + pattern + "': " + e.what());
    return input;
  }
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    // The tail is added even when empty, so n separators give n + 1 pieces.
    if (end == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// substr stops at the end of text, so a text shorter than prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ToLower(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string ToUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
