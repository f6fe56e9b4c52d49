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
// is mirrored, as OBJ files are right-handed and our world is left-handed. Bad faces are skipped
// with a warning; a bad vertex refuses the file (nullopt, logged), and so does a file without a
// triangle.
std::optional<CollisionMesh> ParseObjMesh(std::string_view text, std::string_view name);
