/*
 * Turns OBJ text into a triangle list in one pass over its lines. NextToken cuts words off a line;
 * vertex lines append positions, and face lines are checked against the vertices read so far and
 * split into triangles. Other kinds of line are passed over silently.
 */
#include "platform/physics/obj_mesh.h"

#include <charconv>
#include <string>

#include "platform/log/log.h"
#include "platform/math/strings.h"

namespace {
// Returns the next word and moves s past it; an empty result means the line is used up. Carriage
// returns count as blanks, so CRLF text parses too.
std::string_view NextToken(std::string_view& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) {
    s = {};
    return {};
  }
  std::size_t e = s.find_first_of(" \t\r", b);
  std::string_view tok = s.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
  s = e == std::string_view::npos ? std::string_view{} : s.substr(e);
  return tok;
}


}  // namespace

std::optional<CollisionMesh> ParseObjMesh(std::string_view text, std::string_view name) {
  CollisionMesh mesh;
  int lineNo = 0;
  int badLines = 0;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    std::string_view rest = line;
    std::string_view kind = NextToken(rest);
    if (kind == "v") {
      float c[3];
      bool ok = true;
      for (float& f : c) ok = ok && ParseFiniteFloat(NextToken(rest), f);
      if (!ok) {
        // Skipping it would renumber every later vertex and so bend the faces that use them.
        Log::Error("Mesh '" + std::string(name) + "': line " + std::to_string(lineNo) +
                   ": a vertex needs three finite numbers, got '" + std::string(line) + "'");
        return std::nullopt;
      }
      mesh.vertices.push_back({-c[0], c[1], c[2]});
    } else if (kind == "f") {
      std::vector<int> poly;
      bool ok = true;
      for (std::string_view tok = NextToken(rest); !tok.empty(); tok = NextToken(rest)) {
        // The position index ends at the first slash: "7/2/5" gives 7.
        std::string_view idx = tok.substr(0, tok.find('/'));
        int i = 0;
        auto [p, ec] = std::from_chars(idx.data(), idx.data() + idx.size(), i);
        if (ec != std::errc() || p != idx.data() + idx.size() || i == 0) {
          ok = false;
          break;
        }
        int n = static_cast<int>(mesh.vertices.size());
        // Positive indices count from 1, negative ones back from the newest vertex: with 8
        // vertices, 3 gives 2 and -1 gives 7.
        int v = i > 0 ? i - 1 : n + i;
        if (v < 0 || v >= n) {
          ok = false;
          break;
        }
        poly.push_back(v);
      }
      // Indices are emitted after the whole face has been checked, so a bad face leaves no partial
      // triangles.
      if (!ok || poly.size() < 3) {
        ++badLines;
        continue;
      }
      // Mirroring x flips the winding; restore it.
      for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
        // A face 0 1 2 3 becomes 0 2 1 and 0 3 2.
        mesh.indices.push_back(poly[0]);
        mesh.indices.push_back(poly[k + 1]);
        mesh.indices.push_back(poly[k]);
      }
    }
  }
  if (badLines > 0) {
    Log::Warning("Mesh '" + std::string(name) + "': skipped " + std::to_string(badLines) + " bad line(s)");
  }
  if (mesh.indices.empty()) {
    Log::Error("Mesh '" + std::string(name) + "' has no triangles");
    return std::nullopt;
  }
  return mesh;
}
