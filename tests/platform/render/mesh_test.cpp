/*
 * Checks the size and facing of the built-in meshes and the import of OBJ text. Facing is tested
 * by the cross product of two triangle edges, which has to point the same way as the vertex
 * normals. OBJ data is right-handed, so the import negates z and must reverse the winding with it,
 * or the faces would show their backs.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace {
void ExpectBounds(const Mesh& m, Vector3 min, Vector3 max) {
  EXPECT_NEAR(m.GetBounds().Min().x, min.x, 1e-4) << m.name;
  EXPECT_NEAR(m.GetBounds().Min().y, min.y, 1e-4) << m.name;
  EXPECT_NEAR(m.GetBounds().Min().z, min.z, 1e-4) << m.name;
  EXPECT_NEAR(m.GetBounds().Max().x, max.x, 1e-4) << m.name;
  EXPECT_NEAR(m.GetBounds().Max().y, max.y, 1e-4) << m.name;
  EXPECT_NEAR(m.GetBounds().Max().z, max.z, 1e-4) << m.name;
}
}  // namespace

TEST(MeshTest, BuiltInShapesHaveUnitySizesAndOutwardClockwiseFaces) {
  struct Case {
    const char* name;
    Vector3 min, max;
  };
  const Case cases[] = {{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                        {"Plane", {-5, 0, -5}, {5, 0, 5}},
                        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};
  for (const Case& c : cases) {
    auto m = Mesh::BuiltIn(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    ExpectBounds(*m, c.min, c.max);
    // The loop below reads three indices at a time and would run past the end on a leftover one,
    // so this check is fatal.
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    // Every triangle's clockwise winding (our front face) agrees with its vertex normals.
    int wrong = 0;
    for (std::size_t i = 0; i < m->triangles.size(); i += 3) {
      auto a = m->triangles[i], b = m->triangles[i + 1], d = m->triangles[i + 2];
      Vector3 n = Vector3::Cross(m->vertices[b] - m->vertices[a], m->vertices[d] - m->vertices[a]);
      // A triangle without area has no direction. Its dot product would be 0 and count as wrong.
      if (n.SqrMagnitude() < 1e-12f) continue;
      if (Vector3::Dot(n, m->normals[a] + m->normals[b] + m->normals[d]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
  EXPECT_EQ(Mesh::BuiltIn("Quad")->normals[0], (Vector3{0, 0, -1}));
  // Same pointer, not merely equal shapes: callers share one mesh.
  EXPECT_EQ(Mesh::BuiltIn("Cube"), Mesh::BuiltIn("Cube")) << "shared";
  EXPECT_EQ(Mesh::BuiltIn("Teapot"), nullptr);
}

TEST(MeshTest, ObjFilesAreMirroredIntoOurWorldAndBadOnesRefused) {
  std::string error;
  // A right-handed unit square facing +z (towards the viewer in OBJ), as two triangles of a quad.
  auto m = Mesh::ParseObj("v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n", error);
  ASSERT_NE(m, nullptr) << error;
  // The four-cornered face is split into two triangles, hence 6 indices. OBJ indices start at 1.
  EXPECT_EQ(m->triangles.size(), 6u);
  EXPECT_EQ(m->GetBounds().Min().z, -1);
  EXPECT_EQ(m->normals[0], (Vector3{0, 0, -1}));
  auto a = m->vertices[m->triangles[0]], b = m->vertices[m->triangles[1]], c = m->vertices[m->triangles[2]];
  // Negating z alone leaves this product at +z: edges (1, 0, 0) and (1, 1, 0) give (0, 0, 1). Only
  // reversed corners make it negative, matching the normal (0, 0, -1).
  EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0) << "front face still faces the normal";

  // Without normals they are computed.
  auto flat = Mesh::ParseObj("v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n", error);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->normals.size(), 3u);

  // Vertices that are not finite numbers would turn into zeros or poison the bounds.
  const char* bad[] = {"v 0 0 0\nf 1 2 3\n", "v 0 0 0\nf a b c\n", "# nothing\n",
                       "v 0 0 0\nv x 1 0\nv 1 1 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 1 inf 0\nf 1 2 3\n",
                       "v 0 0 0\nv 1 0 0\nv 1 1e39 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 1 1\nf 1 2 3\n",
                       "v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 nan 1\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3x\n"};
  for (const char* text : bad) {
    // Cleared so that the message checked below comes from this text. Among the cases, 1e39 is
    // finite as a double but overflows a float, and "3x" starts with a valid index but has
    // trailing text.
    error.clear();
    EXPECT_EQ(Mesh::ParseObj(text, error), nullptr) << text;
    EXPECT_FALSE(error.empty());
  }
}
