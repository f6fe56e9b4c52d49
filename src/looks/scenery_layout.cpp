#include "looks/scenery_layout.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {
// mt19937's output is the same on every standard library; the distributions are not, so the
// numbers are made here.
class Draws {
 public:
  explicit Draws(std::uint32_t seed) : gen_(seed) {}
  float Unit() { return static_cast<float>(gen_() >> 8) * (1.0f / 16777216.0f); }
  float In(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  float In(Vector2 range) { return In(range.x, range.y); }
  float Side() { return (gen_() & 1) ? 1.0f : -1.0f; }
  int Shade() { return static_cast<int>(gen_() % kSceneryShades); }

 private:
  std::mt19937 gen_;
};
}  // namespace

std::vector<SceneryPiece> LayOutScenery(const std::vector<SceneryLayer>& layers, const Bounds& course, std::uint32_t seed) {
  std::vector<SceneryPiece> out;
  const Vector3 lo = course.Min(), hi = course.Max();
  const float cx = course.center.x, halfWidth = course.extents.x, top = hi.y;
  const float length = hi.z - lo.z;
  for (std::size_t li = 0; li < layers.size(); ++li) {
    const SceneryLayer& L = layers[li];
    // Each layer draws from its own stream, so changing one layer leaves the others where they are.
    Draws r(seed * 2654435761u + static_cast<std::uint32_t>(li) * 40503u + 1);
    for (int i = 0; i < L.count; ++i) {
      SceneryPiece p;
      p.layer = static_cast<int>(li);
      p.shade = r.Shade();
      const float side = r.Side();
      const float lateral = r.In(L.distance);
      const float yaw = r.In(0, 90);
      p.rotation = Quaternion::Euler(0, yaw, 0);
      switch (L.shape) {
        case SceneryShape::Pillars: {
          const float w = r.In(L.size), h = r.In(L.height);
          // Tops from well below the track to a little above it; over the corridor, only below.
          const float offset = std::max(lateral, 0.0f);
          float pillarTop = top + r.In(-14, 5);
          if (offset < 2 + w) pillarTop = std::min(pillarTop, top - 4);
          p.position = {cx + side * (halfWidth + offset + w * 0.5f), pillarTop - h * 0.5f, r.In(lo.z - 30, hi.z + 30)};
          p.scale = {w, h, w};
          break;
        }
        case SceneryShape::Islands: {
          const float w = r.In(L.size);
          p.position = {cx + side * (halfWidth + lateral + w * 0.5f), top + r.In(L.height), r.In(lo.z - 20, hi.z + 40)};
          p.scale = {w, w * 0.22f, w * r.In(0.7f, 1.3f)};
          out.push_back(p);
          // The rock under the slab, turned on its corner.
          p.position.y -= w * 0.32f;
          p.rotation = Quaternion::Euler(45, yaw, 45);
          p.scale = {w * 0.5f, w * 0.5f, w * 0.5f};
          break;
        }
        case SceneryShape::Silhouettes: {
          const float w = r.In(L.size), h = r.In(L.height);
          const float base = top - 60;
          p.position = {cx + side * (halfWidth + lateral + w * 0.5f), base + h * 0.5f,
                        r.In(lo.z - 80, hi.z + std::max(200.0f, length * 0.3f))};
          p.scale = {w, h, w * r.In(0.6f, 1.6f)};
          break;
        }
        case SceneryShape::Planets: {
          const float radius = r.In(L.size);
          // Ahead and to the sides, above the course's plane more than below it.
          const float along = r.In(lo.z, hi.z + length * 0.5f + 200);
          const float up = r.In(L.height);
          p.mesh = SceneryMesh::Sphere;
          p.position = {cx + side * (halfWidth + lateral + radius), top + up, along};
          p.scale = {radius * 2, radius * 2, radius * 2};
          break;
        }
      }
      out.push_back(p);
    }
  }
  return out;
}
