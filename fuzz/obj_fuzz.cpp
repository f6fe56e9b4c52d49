// OBJ files, as collision meshes and as drawn meshes: whatever loads holds only finite vertices and
// indices inside them.
#include <cmath>

#include "fuzz_support.h"
#include "platform/physics/obj_mesh.h"
#include "platform/render/mesh.h"

namespace {
// Runs one text through two separate parsers, first the collision one and then the drawing one,
// and checks each result on its own, so one may refuse what the other takes. Both must yield whole
// triangles, at least one, when they succeed.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  if (auto collision = ParseObjMesh(text, "fuzz")) {
    FUZZ_REQUIRE(!collision->indices.empty() && collision->indices.size() % 3 == 0);
    for (int i : collision->indices) FUZZ_REQUIRE(i >= 0 && i < static_cast<int>(collision->vertices.size()));
    for (const Vector3& v : collision->vertices) FUZZ_REQUIRE(Finite(v));
  }
  std::string error;
  if (auto mesh = Mesh::ParseObj(text, error)) {
    FUZZ_REQUIRE(!mesh->triangles.empty() && mesh->triangles.size() % 3 == 0);
    for (auto i : mesh->triangles) FUZZ_REQUIRE(i < mesh->vertices.size());
    for (const Vector3& v : mesh->vertices) FUZZ_REQUIRE(Finite(v));
    (void)mesh->GetBounds();
  } else {
    // Only the drawing parser hands back a reason, so only its refusal can be checked.
    FUZZ_REQUIRE(!error.empty());
  }
  return 0;
}
