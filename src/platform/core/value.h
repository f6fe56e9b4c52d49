#pragma once
// The one argument a published method may take: none, bool, int, float or string.
#include <string>
#include <variant>

using Value = std::variant<std::monostate, bool, int, float, std::string>;

// Conversions used when a binding's value does not have the method's parameter type.
bool ValueToBool(const Value& v);
int ValueToInt(const Value& v);
float ValueToFloat(const Value& v);
std::string ValueToString(const Value& v);
