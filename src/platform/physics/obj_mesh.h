#pragma once
// Triangles of an OBJ file for collision shapes (positions and faces only).
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"

struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<int> indices;  // three per triangle
};

// Parses "v" and "f" lines (polygons are fanned; "a/b/c" and negative indices allowed). The x axis
// is mirrored, as OBJ files are right-handed and our world is left-handed. Bad lines are skipped
// with a warning; nullopt when no triangle remains.
std::optional<CollisionMesh> ParseObjMesh(std::string_view text, std::string_view name);
