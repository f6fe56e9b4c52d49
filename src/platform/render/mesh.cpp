/*
 * Generates the built-in shapes, reads OBJ text and derives bounds and normals for triangle
 * meshes. Shape makers and the OBJ reader both append to a Builder, whose Vertex returns the index
 * that Tri and Quad take, and finish with Done, which names the mesh and computes its box. Front
 * faces wind clockwise in a left-handed world, and the shape generators, the OBJ mirroring and the
 * normal calculation all depend on that. Asset lookup tries a built-in name first and then an OBJ
 * file.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/math/strings.h"
#include "platform/resources/resources.h"

namespace {

// Appends to all three vertex arrays together, so positions, normals and uvs stay the same length
// and one index serves them all.
struct Builder {
  std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
  std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
    m->vertices.push_back(p);
    m->normals.push_back(n);
    m->uv.push_back(t);
    return static_cast<std::uint32_t>(m->vertices.size() - 1);
  }
  // Clockwise seen from the front: our front-face winding in the left-handed world.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { m->triangles.insert(m->triangles.end(), {a, b, c}); }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::shared_ptr<Mesh> Done(const char* name) {
    m->name = name;
    m->RecalculateBounds();
    return m;
  }
};

std::shared_ptr<Mesh> MakeCube() {
  Builder b;
  // Each face: normal n, with axes u (right) and v (up) as seen from outside, u x v = -n in a
  // left-handed sense, so (bl, tl, tr, br) runs clockwise from the front.
  struct Face { Vector3 n, u, v; };
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  // Corners are not shared between faces, so each face keeps a flat normal: 24 vertices and 12
  // triangles. The first face starts at (-0.5, -0.5, -0.5).
  for (const Face& f : faces) {
    Vector3 c = f.n * 0.5f;
    auto bl = b.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
    auto tl = b.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
    auto tr = b.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
    auto br = b.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
    b.Quad(bl, tl, tr, br);
  }
  return b.Done("Cube");
}

// A grid over (u, v) in [0,1]^2 mapped by fn to position and normal; seen from the front, u grows
// to the right and v upwards.
template <class Fn>
void Grid(Builder& b, int cols, int rows, Fn fn) {
  std::uint32_t base = static_cast<std::uint32_t>(b.m->vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      // Both ends are included, so on a closed surface the last column repeats the first column's
      // positions with u = 1, letting the texture run to its edge instead of wrapping back within
      // one quad.
      float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
      Vector3 p, n;
      fn(u, v, p, n);
      b.Vertex(p, n, {u, v});
    }
  auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) b.Quad(at(c, r), at(c, r + 1), at(c + 1, r + 1), at(c + 1, r));
}

// Angle around y, growing to the right of a viewer outside the surface (counter-clockwise seen
// from above in the left-handed world).
Vector3 Around(float u) {
  float a = u * 2 * Mathf::PI;
  return {-std::sin(a), 0, std::cos(a)};
}

std::shared_ptr<Mesh> MakeSphere() {
  Builder b;
  Grid(b, 32, 16, [](float u, float v, Vector3& p, Vector3& n) {
    // Latitude runs from -90 degrees at v = 0 to 90 at v = 1, and the unit direction serves as the
    // normal, halved for a radius of 0.5.
    float lat = (v - 0.5f) * Mathf::PI;
    Vector3 a = Around(u);
    n = {a.x * std::cos(lat), std::sin(lat), a.z * std::cos(lat)};
    p = n * 0.5f;
  });
  return b.Done("Sphere");
}

// A fan of 32 triangles round a centre vertex. The rim is added in one run, so rim vertex i is
// first + i, and the 33rd repeats the first position to close the fan.
void Disc(Builder& b, float y, float r, bool up) {
  Vector3 n{0, up ? 1.f : -1.f, 0};
  auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  const int seg = 32;
  std::uint32_t first = 0;
  for (int i = 0; i <= seg; ++i) {
    Vector3 a = Around(static_cast<float>(i) / seg);
    auto v = b.Vertex({a.x * r, y, a.z * r}, n, {0.5f + a.x * 0.5f, 0.5f + a.z * 0.5f});
    if (i == 0) first = v;
  }
  for (int i = 0; i < seg; ++i) {
    // Around runs counter-clockwise seen from above, so the upward disc takes the rim in reverse
    // to face up, and the downward one in order.
    if (up) b.Tri(centre, first + i + 1, first + i);
    else b.Tri(centre, first + i, first + i + 1);
  }
}

std::shared_ptr<Mesh> MakeCylinder() {
  Builder b;
  Grid(b, 32, 1, [](float u, float v, Vector3& p, Vector3& n) {
    n = Around(u);
    p = {n.x * 0.5f, v * 2 - 1, n.z * 0.5f};
  });
  Disc(b, 1, 0.5f, true);
  Disc(b, -1, 0.5f, false);
  return b.Done("Cylinder");
}

std::shared_ptr<Mesh> MakeCapsule() {
  Builder b;
  // Two hemispheres 1 apart joined by the side: total height 2, radius 0.5.
  Grid(b, 32, 24, [](float u, float v, Vector3& p, Vector3& n) {
    Vector3 a = Around(u);
    float lat;
    float shift;
    // Row 12 of 24 has v = 0.5 and takes the upper branch with latitude 0, so the quads between
    // rows 11 and 12 span the gap between the hemispheres and form the side.
    if (v < 0.5f) {
      lat = (v * 2 - 1) * Mathf::PI * 0.5f;  // -90..0
      shift = -0.5f;
    } else {
      lat = (v * 2 - 1) * Mathf::PI * 0.5f;  // 0..90
      shift = 0.5f;
    }
    n = {a.x * std::cos(lat), std::sin(lat), a.z * std::cos(lat)};
    p = n * 0.5f + Vector3{0, shift, 0};
  });
  return b.Done("Capsule");
}

std::shared_ptr<Mesh> MakePlane() {
  Builder b;
  Grid(b, 10, 10, [](float u, float v, Vector3& p, Vector3& n) {
    p = {(u - 0.5f) * 10, 0, (v - 0.5f) * 10};
    n = Vector3::Up();
  });
  return b.Done("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
  Builder b;
  Vector3 n{0, 0, -1};
  auto bl = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  auto tl = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  auto tr = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
  auto br = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
  b.Quad(bl, tl, tr, br);
  return b.Done("Quad");
}

void RegisterAssets() {
  AssetTypes::Register<Mesh>("Mesh", [](const std::string& path) -> std::shared_ptr<Mesh> {
    // A built-in name wins over an OBJ resource of the same name.
    if (auto m = Mesh::BuiltIn(path)) return m;
    return Mesh::LoadObj(path);
  });
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  bounds_ = Bounds::FromMinMax(vertices[0], vertices[0]);
  for (const Vector3& v : vertices) bounds_.Encapsulate(v);
}

// Smoothing goes by index: vertices at the same place but with different indices, such as along a
// uv seam, keep separate normals.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::Zero());
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise front faces in a left-handed world: (b - a) x (c - a) points outwards.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // n is left unnormalized: its length is twice the triangle's area, so larger triangles weigh
    // more in the average.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
  MarkChanged();
}

std::shared_ptr<Mesh> Mesh::BuiltIn(std::string_view name) {
  static std::mutex mu;
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  // Held while the shape is built, so two threads asking for the same name get one mesh. The cache
  // keeps it for the rest of the run, and edits to it show for every user.
  std::lock_guard lock(mu);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "Cube") m = MakeCube();
  else if (name == "Sphere") m = MakeSphere();
  else if (name == "Cylinder") m = MakeCylinder();
  else if (name == "Capsule") m = MakeCapsule();
  else if (name == "Plane") m = MakePlane();
  else if (name == "Quad") m = MakeQuad();
  else return nullptr;
  cache.emplace(std::string(name), m);
  return m;
}

std::shared_ptr<Mesh> Mesh::ParseObj(std::string_view text, std::string& error) {
  std::vector<Vector3> pos, nor;
  std::vector<Vector2> tex;
  Builder b;
  // Maps each combination of position, uv and normal index to its vertex, so corners that agree in
  // all three share one.
  std::map<std::tuple<int, int, int>, std::uint32_t> seen;
  bool anyNormals = true;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  // OBJ counts from 1, and negative numbers count back from the latest entry: with 8 positions, 1
  // gives 0 and -1 gives 7. Zero gives -1, which the range check refuses.
  auto index = [](int i, std::size_t n) { return i < 0 ? static_cast<int>(n) + i : i - 1; };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string kw;
    ls >> kw;
    // A vertex, normal or texture coordinate needs `n` finite numbers (more, such as a w, are
    // ignored); anything else would shift every later index, so it refuses the file.
    auto numbers = [&](float* out, int n) {
      std::string tok;
      for (int i = 0; i < n; ++i)
        if (!(ls >> tok) || !ParseFiniteFloat(tok, out[i])) {
          error = "line " + std::to_string(lineNo) + ": '" + kw + "' needs " + std::to_string(n) +
                  " finite numbers, got '" + line + "'";
          return false;
        }
      return true;
    };
    if (kw == "v") {
      Vector3 v;
      if (!numbers(&v.x, 3)) return nullptr;
      pos.push_back(v);
    } else if (kw == "vn") {
      Vector3 v;
      if (!numbers(&v.x, 3)) return nullptr;
      nor.push_back(v);
    } else if (kw == "vt") {
      Vector2 v;
      if (!numbers(&v.x, 2)) return nullptr;
      tex.push_back(v);
    } else if (kw == "f") {
      // A four-cornered face becomes the triangles (0, 2, 1) and (0, 3, 2); fewer than three
      // corners add none.
      std::vector<std::uint32_t> poly;
      std::string tok;
      while (ls >> tok) {
        int vi = 0, ti = 0, ni = 0;
        bool hasT = false, hasN = false;
        std::size_t s1 = tok.find('/');
        bool ok = TryParseInt(tok.substr(0, s1), vi);
        if (ok && s1 != std::string::npos) {
          // Forms handled are v, v/t, v//n and v/t/n; in 3//5 the middle is empty, so only the
          // normal is read.
          std::size_t s2 = tok.find('/', s1 + 1);
          std::string t = tok.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
          if (!t.empty()) ok = TryParseInt(t, ti), hasT = true;
          if (ok && s2 != std::string::npos && s2 + 1 < tok.size()) ok = TryParseInt(tok.substr(s2 + 1), ni), hasN = true;
        }
        if (!ok) {
          error = "bad face at line " + std::to_string(lineNo);
          return nullptr;
        }
        int v = index(vi, pos.size()), t = hasT ? index(ti, tex.size()) : -1, n = hasN ? index(ni, nor.size()) : -1;
        // The sizes are those read so far, so a face can refer only to entries above it in the
        // text.
        if (v < 0 || v >= static_cast<int>(pos.size()) || t >= static_cast<int>(tex.size()) ||
            n >= static_cast<int>(nor.size()) || (hasT && t < 0) || (hasN && n < 0)) {
          error = "face index out of range at line " + std::to_string(lineNo);
          return nullptr;
        }
        if (!hasN) anyNormals = false;
        auto key = std::make_tuple(v, t, n);
        auto it = seen.find(key);
        if (it == seen.end()) {
          // OBJ files are right-handed: mirror z into our left-handed world.
          Vector3 p = pos[v];
          p.z = -p.z;
          // The zero is a placeholder: one missing normal clears anyNormals, and every normal,
          // including those from the file, is then recalculated at the end.
          Vector3 nn = n >= 0 ? nor[n] : Vector3::Zero();
          nn.z = -nn.z;
          it = seen.emplace(key, b.Vertex(p, nn, t >= 0 ? tex[t] : Vector2{0, 0})).first;
        }
        poly.push_back(it->second);
      }
      // The mirror turns the file's outward winding inwards: reverse each triangle.
      for (std::size_t i = 1; i + 1 < poly.size(); ++i) b.Tri(poly[0], poly[i + 1], poly[i]);
    }
  }
  if (b.m->triangles.empty()) {
    error = "no faces";
    return nullptr;
  }
  if (!anyNormals) b.m->RecalculateNormals();
  return b.Done("obj");
}

std::shared_ptr<Mesh> Mesh::LoadObj(std::string_view resourcePath) {
  auto file = Resources::Resolve(resourcePath, {".obj"});
  if (!file) {
    Log::Error("Mesh: no model or built-in shape named '" + std::string(resourcePath) + "'");
    return nullptr;
  }
  auto text = Resources::ReadFileText(*file);
  if (!text) return nullptr;
  std::string error;
  auto m = ParseObj(*text, error);
  if (!m) {
    Log::Error("Mesh: cannot read '" + std::string(resourcePath) + "': " + error);
    return nullptr;
  }
  m->name = std::string(resourcePath);
  return m;
}

void Mesh::RegisterAssetTypes() { RegisterAssets(); }
