/*
 * Ranks runs and converts a recorded run to and from a compact checksummed byte form. EncodeGhost
 * and DecodeGhost mirror each other field by field, so a change to one needs the same change in
 * the other. Positions keep full floats, while rotations are squeezed to 16 bits per component and
 * brought back to unit length on reading.
 */
#include "ghosts/ghost_track.h"

#include <algorithm>
#include <cmath>

#include "ghosts/byte_io.h"

namespace {
constexpr std::string_view kMagic = "RCGH";
// Twenty bytes per pose: the full 90000 poses take 1,800,000 bytes, which stays below the 4 MiB
// limit in GhostFiles::Read.
constexpr std::size_t kPoseBytes = 3 * 4 + 4 * 2;

std::int16_t PackUnit(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
float UnpackUnit(std::int16_t v) { return static_cast<float>(v) / 32767.0f; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool IsBetterRun(const GhostScore& a, const GhostScore& b) {
  if (a.won != b.won) return a.won;
  // Between two wins progress is ignored: 41.2 s beats 41.5 s, and equal times give false both
  // ways round.
  if (a.won) return a.seconds < b.seconds;
  return a.progress > b.progress;
}

std::string EncodeGhost(const GhostTrack& track) {
  ByteWriter w;
  WriteHead(w, kMagic, kGhostVersion, track.scene);
  w.F32(track.stepSeconds);
  w.F32(track.score.progress);
  w.U8(track.score.won ? 1 : 0);
  w.F32(track.score.seconds);
  const std::size_t count = std::min(track.poses.size(), kMaxGhostPoses);
  w.U32(static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const GhostPose& p = track.poses[i];
    w.F32(p.position.x);
    w.F32(p.position.y);
    w.F32(p.position.z);
    Quaternion q = p.rotation;
    // q and -q are the same turn; a positive w keeps the packing stable.
    if (q.w < 0) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
    w.I16(PackUnit(q.x));
    w.I16(PackUnit(q.y));
    w.I16(PackUnit(q.z));
    w.I16(PackUnit(q.w));
  }
  w.U32(Crc32(w.Data()));
  return w.Data();
}

bool DecodeGhost(std::string_view bytes, GhostTrack& out, std::string* problem) {
  std::string why;
  auto fail = [&](std::string reason) {
    if (problem) *problem = std::move(reason);
    return false;
  };
  ByteReader r(bytes);
  GhostTrack t;
  if (!ReadHead(r, kMagic, kGhostVersion, "ghost", t.scene, why)) return fail(why);
  t.stepSeconds = r.F32();
  t.score.progress = r.F32();
  const std::uint8_t won = r.U8();
  t.score.seconds = r.F32();
  const std::uint32_t count = r.U32();
  // The reader's state is checked before any value is judged, so a short file is reported as cut
  // short and not as damaged.
  if (!r.Ok()) return fail("it is cut short");
  if (won > 1 || !std::isfinite(t.stepSeconds) || !std::isfinite(t.score.progress) || !std::isfinite(t.score.seconds))
    return fail("its header is damaged");
  t.score.won = won == 1;
  // This bound comes before the multiplication and the reserve below, so a damaged count cannot
  // ask for a huge allocation.
  if (count > kMaxGhostPoses) return fail("it holds too many poses");
  if (!CheckBody(bytes, r, count * kPoseBytes, why)) return fail(why);
  t.poses.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    GhostPose p;
    p.position = Vector3{r.F32(), r.F32(), r.F32()};
    // Each declarator is complete before the next begins, so the reads follow the x, y, z, w order
    // of the writer.
    const float x = UnpackUnit(r.I16()), y = UnpackUnit(r.I16()), z = UnpackUnit(r.I16()), w = UnpackUnit(r.I16());
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // Rounding leaves the length slightly off 1, so it is divided out. A length near zero has no
    // usable direction and gets the default rotation instead of a division by almost nothing.
    p.rotation = len > 1e-3f ? Quaternion{x / len, y / len, z / len, w / len} : Quaternion{};
    if (!Finite(p.position)) return fail("a pose is damaged");
    t.poses.push_back(p);
  }
  out = std::move(t);
  return true;
}
