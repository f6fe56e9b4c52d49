/*
 * Keeps a bounded list of death places and converts it to and from checksummed bytes. Encoding
 * writes head, count, coordinates and last a CRC over all of them; decoding reads the same order,
 * so the two must change together. Decoding fills a local value and moves it to the caller only
 * after the last mark has passed its checks.
 */
#include "ghosts/death_marks.h"

#include <algorithm>
#include <cmath>

#include "ghosts/byte_io.h"

namespace {
constexpr std::string_view kMagic = "RCDM";
}  // namespace

void AddDeathMark(DeathMarks& marks, Vector3 place) {
  marks.places.push_back(place);
  if (marks.places.size() > kMaxDeathMarks)
    marks.places.erase(marks.places.begin(), marks.places.end() - static_cast<std::ptrdiff_t>(kMaxDeathMarks));
}

std::string EncodeDeathMarks(const DeathMarks& marks) {
  ByteWriter w;
  WriteHead(w, kMagic, kDeathMarksVersion, marks.scene);
  const std::size_t count = std::min(marks.places.size(), kMaxDeathMarks);
  w.U16(static_cast<std::uint16_t>(count));
  // Starting at size - count drops the oldest marks of an overlong list: with 53 places it writes
  // indices 3 to 52.
  for (std::size_t i = marks.places.size() - count; i < marks.places.size(); ++i) {
    w.F32(marks.places[i].x);
    w.F32(marks.places[i].y);
    w.F32(marks.places[i].z);
  }
  w.U32(Crc32(w.Data()));
  return w.Data();
}

bool DecodeDeathMarks(std::string_view bytes, DeathMarks& out, std::string* problem) {
  std::string why;
  auto fail = [&](std::string reason) {
    if (problem) *problem = std::move(reason);
    return false;
  };
  ByteReader r(bytes);
  DeathMarks m;
  if (!ReadHead(r, kMagic, kDeathMarksVersion, "death-marks", m.scene, why)) return fail(why);
  const std::uint16_t count = r.U16();
  if (r.Ok() && count > kMaxDeathMarks) return fail("it holds too many marks");
  if (!CheckBody(bytes, r, count * 12u, why)) return fail(why);
  for (std::uint16_t i = 0; i < count; ++i) {
    // Braces make the three reads run left to right as x, y, z; as arguments in parentheses their
    // order would be unspecified.
    Vector3 p{r.F32(), r.F32(), r.F32()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return fail("a mark is damaged");
    m.places.push_back(p);
  }
  out = std::move(m);
  return true;
}
