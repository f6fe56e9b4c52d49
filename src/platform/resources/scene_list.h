#pragma once
// The list of scenes in build order, stored as the binary resource "LevelNames/LevelNames": an
// int32 little-endian count, then per name a 7-bit variable-length byte count (low bits first, high
// bit = more bytes follow) and that many UTF-8 bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The binary form of `names`.
std::vector<std::uint8_t> EncodeSceneList(const std::vector<std::string>& names);

// The names in `bytes`, or nullopt with an error logged when the data is broken. Bytes after the
// last name are ignored with a warning.
std::optional<std::vector<std::string>> DecodeSceneList(std::span<const std::uint8_t> bytes);

// The names in a text list: one per line, surrounding whitespace trimmed, blank lines and lines
// starting with '#' skipped, CRLF and a leading BOM tolerated. Nullopt with an error logged when a
// line is not valid UTF-8.
std::optional<std::vector<std::string>> ParseSceneListText(std::string_view text);

// The scene list resource, decoded; nullopt (logged) when missing or broken.
std::optional<std::vector<std::string>> LoadSceneList();
