#pragma once
// The death-marks file: where the player died in the latest attempts of one level, oldest first.
// Versioned little-endian binary with a checksum at the end:
//   "RCDM", u16 version (1), u16 scene-name length, the name, u16 count (at most 50),
//   per mark f32 x y z, u32 CRC-32 of everything before it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"

struct DeathMarks {
  std::string scene;
  std::vector<Vector3> places;  // oldest first
};

inline constexpr std::uint16_t kDeathMarksVersion = 1;
inline constexpr std::size_t kMaxDeathMarks = 50;

// Adds the newest place, dropping the oldest beyond kMaxDeathMarks.
void AddDeathMark(DeathMarks& marks, Vector3 place);
std::string EncodeDeathMarks(const DeathMarks& marks);
// As DecodeGhost: false with `problem` for anything but a whole file of this version.
bool DecodeDeathMarks(std::string_view bytes, DeathMarks& out, std::string* problem);
