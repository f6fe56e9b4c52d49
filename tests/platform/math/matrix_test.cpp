/*
 * Checks Matrix4x4 from its storage order up to projections. The early tests fix the layout and
 * the handling of bad indices, and the later ones rely on it when they read single elements or
 * columns. Transforms are checked by sending points through them, and TRS and Inverse also by
 * comparing whole matrices with NearMatrix. Rotations and points use the left-to-right product
 * order in which the rightmost matrix acts first.
 */
#include <gtest/gtest.h>

#include "math_expect.h"
#include "platform/log/log.h"
#include "platform/math/matrix4x4.h"

namespace {

// Stops at the first element that differs by more than tol and names its flat index. Storage is by
// column, so index 13 means column 3, row 1.
testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > tol) return testing::AssertionFailure() << "element " << i << ": " << a.m[i]
                                                                             << " vs " << b.m[i];
  return testing::AssertionSuccess();
}

}  // namespace

TEST(Matrix4x4, ColumnMajorStorage) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // The flat index is column * 4 + row, which puts the translation at 12 to 14. The call operator
  // takes the row first, so t(0, 3) is the same element as m[12].
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(t.GetPosition(), (Vector3{1, 2, 3}));
  Matrix4x4 m;
  m.SetColumn(1, {5, 6, 7, 8});
  m.SetRow(3, {1, 2, 3, 4});
  EXPECT_EQ(m(2, 1), 7);
  EXPECT_EQ(m(3, 1), 2);  // the row write overrode the column's last element
  EXPECT_EQ(m.Transpose()(1, 2), 7);
}

TEST(Matrix4x4, BadIndicesLogAndDoNoHarm) {
  // The errors below are provoked, so they are kept off stderr while the capture still sees them.
  // The setting is global and has to be switched back at the end.
  Log::SetStderr(false);
  LogCapture capture;
  Matrix4x4 m = Matrix4x4::Identity();
  EXPECT_EQ(m.GetColumn(4), Vector4::Zero());
  EXPECT_EQ(m.GetRow(-1), Vector4::Zero());
  m.SetColumn(7, {9, 9, 9, 9});
  // The write needs somewhere to go, but not into the matrix's own elements, as the comparison
  // with identity shows.
  m(4, 0) = 5;
  EXPECT_EQ(m, Matrix4x4::Identity());
  // Four bad accesses, two reads and two writes, each log once.
  EXPECT_EQ(capture.Count("out of range"), 4);
  Log::SetStderr(true);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  Vector3 pos{1, 2, 3}, scale{2, 1, 3};
  Quaternion rot = Quaternion::Euler(0, 90, 0);
  Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
  for (Vector3 p : {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{-1, 2, 0.5f}}) {
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), pos + rot * Vector3::Scale(scale, p)));
    // MultiplyVector leaves out the translation, as suits directions; the two point versions
    // include it.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
  }
  // Scaling gives (0, 0, 3), the yaw turns it to (3, 0, 0), and adding the position gives (4, 2,
  // 3).
  EXPECT_TRUE(Near(trs.MultiplyPoint3x4({0, 0, 1}), {4, 2, 3}));  // forward*3 yawed to +x, then moved
  Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
  EXPECT_TRUE(NearMatrix(trs, composed));
}

TEST(Matrix4x4, Inverse) {
  EXPECT_TRUE(NearMatrix(Matrix4x4::Translate({1, 2, 3}).Inverse(), Matrix4x4::Translate({-1, -2, -3})));
  EXPECT_TRUE(NearMatrix(Matrix4x4::Scale({2, 4, 5}).Inverse(), Matrix4x4::Scale({0.5f, 0.25f, 0.2f})));
  Matrix4x4 trs = Matrix4x4::TRS({5, -3, 2}, Quaternion::Euler(20, 40, 60), {1, 2, 0.5f});
  EXPECT_TRUE(NearMatrix(trs.Inverse() * trs, Matrix4x4::Identity()));
  EXPECT_TRUE(NearMatrix(trs * trs.Inverse(), Matrix4x4::Identity()));
  Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  // The wide range between near and far enlarges rounding errors, hence the looser tolerance.
  EXPECT_TRUE(NearMatrix(proj.Inverse() * proj, Matrix4x4::Identity(), 1e-3f));
  // Singular: a flattening scale has no inverse.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24);
  // Rotation and translation leave the determinant alone, so it is the product of the scales: 1 *
  // 2 * 0.5 = 1.
  EXPECT_NEAR(trs.Determinant(), 1.0f, 1e-4f);
}

TEST(Matrix4x4, PerspectiveUsesOpenGlClipSpace) {
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  // At 90 degrees the vertical factor is 1 / tan(45) = 1, and the aspect of 2 halves it for x.
  EXPECT_FLOAT_EQ(p(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(p(1, 1), 1);
  // With near 1 and far 100 this is -(100 + 1) / (100 - 1), and the next element is -2 * 100 * 1 /
  // 99.
  EXPECT_FLOAT_EQ(p(2, 2), -101.0f / 99);
  EXPECT_FLOAT_EQ(p(2, 3), -200.0f / 99);
  EXPECT_FLOAT_EQ(p(3, 2), -1);
  EXPECT_FLOAT_EQ(p(3, 3), 0);
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}));    // near plane
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -100}), {0, 0, 1}));   // far plane
  EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}));    // top-right corner of the near plane
  // The camera looks along -z, so w becomes -z: a point 10 units ahead gets w = 10, the divisor
  // for perspective.
  Vector4 clip = p * Vector4{0, 0, -10, 1};
  EXPECT_FLOAT_EQ(clip.w, 10);
}

TEST(Matrix4x4, OrthoMapsBoxToUnitCube) {
  // Near and far are distances in front of the camera, so they correspond to z = -0.1 and z = -10,
  // with the middle at -5.05.
  Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
  EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -10}), {1, 1, 1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -0.1f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -5.05f}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPlacesObjectFacingTarget) {
  Matrix4x4 m = Matrix4x4::LookAt({1, 0, 0}, {6, 0, 0}, Vector3::Up());
  // This matrix places an object and isn't a view matrix: column 2 is its forward axis, here (5,
  // 0, 0) normalised to +x. Two units forward from (1, 0, 0) therefore end at (3, 0, 0).
  EXPECT_EQ(m.GetColumn(2), (Vector4{1, 0, 0, 0}));
  EXPECT_EQ(m.GetColumn(1), (Vector4{0, 1, 0, 0}));
  EXPECT_EQ(m.GetPosition(), (Vector3{1, 0, 0}));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 2}), {3, 0, 0}));
}
