/*
 * Feeds short OBJ texts to ParseObjMesh and checks the mesh it returns, or its refusal, together
 * with the message it logs.
 */
#include "platform/physics/obj_mesh.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

TEST(ObjMesh, ParsesFacesFansPolygonsAndSkipsBadFaces) {
  LogCapture cap;
  auto m = ParseObjMesh("# quad\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 0\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1 -1\nf 1 9 2\nf 1 x 2\n",
                        "quad");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->vertices.size(), 4u);
  EXPECT_FLOAT_EQ(m->vertices[0].x, -1) << "x mirrored into our left-handed world";
  // The quad fans out from its first vertex into 0,1,2 and 0,2,3; mirroring x reverses the
  // winding, so each triangle's last two indices are swapped. The face's -1 means the latest
  // vertex, index 3.
  EXPECT_EQ(m->indices, (std::vector<int>{0, 2, 1, 0, 3, 2}));
  // One bad face names vertex 9 of 4, the other has an index that is not a number.
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "skipped 2"));
  EXPECT_FALSE(ParseObjMesh("v 0 0 0\n", "empty"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no triangles"));
}

TEST(ObjMesh, AVertexThatIsNotThreeFiniteNumbersRefusesTheFile) {
  // Skipping such a line would renumber the vertices after it.
  for (const char* v : {"v x 0 0", "v 1 inf 0", "v 1 nan 0", "v 1e39 0 0", "v 1 2", "v 0x10 0 0"}) {
    LogCapture cap;
    EXPECT_FALSE(ParseObjMesh(std::string("v 0 0 0\n") + v + "\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n", "bad")) << v;
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Mesh 'bad': line 2: a vertex needs three finite numbers")) << v << cap.Dump();
  }
}
