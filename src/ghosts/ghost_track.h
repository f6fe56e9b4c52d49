#pragma once
// The ghost file: the player's pose at every physics step of one run, with how far the run got.
// Small, versioned, little-endian binary with a checksum at the end:
//   "RCGH", u16 version (1), u16 scene-name length, the name, f32 step seconds,
//   f32 progress, u8 won, f32 seconds, u32 pose count, per pose f32 x y z and the rotation as four
//   i16 (x y z w scaled by 32767), u32 CRC-32 of everything before it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

struct GhostPose {
  Vector3 position;
  Quaternion rotation;
};

// How good a run was: a win beats no win, a faster win a slower one, and between runs that were
// not won the one that got further.
struct GhostScore {
  float progress = 0;  // percent, 0 to 100
  bool won = false;
  float seconds = 0;   // run time; on timed courses the time the HUD counts
};
// Whether `a` is strictly better than `b`.
bool IsBetterRun(const GhostScore& a, const GhostScore& b);

struct GhostTrack {
  std::string scene;
  float stepSeconds = 0.02f;
  GhostScore score;
  std::vector<GhostPose> poses;
};

inline constexpr std::uint16_t kGhostVersion = 1;
// Half an hour of steps at 0.02 s; a longer run keeps its first half hour.
inline constexpr std::size_t kMaxGhostPoses = 90000;

std::string EncodeGhost(const GhostTrack& track);
// Reads a ghost file's bytes into `out`. False, with `problem` saying why (cut short, not a ghost,
// another version, damaged), for anything else; `out` is then left as it was.
bool DecodeGhost(std::string_view bytes, GhostTrack& out, std::string* problem);
