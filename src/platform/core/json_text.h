#pragma once
// JSON text as every data file of the game reads it: a key repeated within one object is an error
// (a plain parse keeps the last silently), and so is nesting deeper than the loaders can walk.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Deepest nesting of arrays and objects a data file may have.
inline constexpr int kMaxJsonDepth = 2048;

// Parses `text` into `out`; false with `error` set ("line 3, column 7: ...") when it is not JSON or
// breaks one of the rules above.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);
