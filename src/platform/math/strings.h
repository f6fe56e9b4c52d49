#pragma once
// Small text helpers with .NET-like behaviour for parsing saved and typed values.
#include <string>
#include <string_view>
#include <vector>

// Parses an int like .NET int.TryParse: optional surrounding whitespace, optional sign, digits
// only, overflow fails. On failure returns false and sets out to 0.
bool TryParseInt(std::string_view text, int& out);
// Parses a whole decimal number ("-1.5", "+2", "3e4") that a float holds as a finite value; no
// blanks, "inf" or "nan". On failure returns false and leaves out unchanged.
bool ParseFiniteFloat(std::string_view text, float& out);
// Replaces every match of an ECMAScript pattern ($1, $& in the replacement); a bad pattern logs
// an error and returns the input unchanged.
std::string RegexReplace(const std::string& input, const std::string& pattern, const std::string& replacement);
// Pieces between separators, empty pieces kept ("a,,b" gives "a", "", "b"; "" gives one "").
std::vector<std::string> Split(std::string_view text, char separator);
// Text without leading and trailing ASCII whitespace.
std::string Trim(std::string_view text);
// Whether text begins with prefix.
bool StartsWith(std::string_view text, std::string_view prefix);
// Whether text ends with suffix.
bool EndsWith(std::string_view text, std::string_view suffix);
// ASCII lower-case copy.
std::string ToLower(std::string_view text);
// ASCII upper-case copy.
std::string ToUpper(std::string_view text);
