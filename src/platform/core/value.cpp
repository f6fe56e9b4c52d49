/*
 * Converts a Value to the type a caller needs by testing which alternative it holds. An empty
 * value gives false, 0 or an empty string, and text that cannot be parsed gives zero rather than
 * an error.
 */
#include "platform/core/value.h"

#include <cstdlib>

bool ValueToBool(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  if (auto* f = std::get_if<float>(&v)) return *f != 0;
  // Only these exact spellings count as true; other text, including "2", is false.
  if (auto* s = std::get_if<std::string>(&v)) return *s == "true" || *s == "1";
  return false;
}

int ValueToInt(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(&v)) return *i;
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
  // Parsing stops at the first character that does not fit, so "12px" gives 12.
  if (auto* s = std::get_if<std::string>(&v)) return std::atoi(s->c_str());
  return 0;
}

float ValueToFloat(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return std::strtof(s->c_str(), nullptr);
  return 0;
}

std::string ValueToString(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    // std::to_string writes six decimals, so 1.5 starts as "1.500000" and is trimmed to "1.5". For
    // 2 the zeros go first and then the bare point; that point also shields the zeros of a number
    // like 100.
    std::string s = std::to_string(*f);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return "";
}
