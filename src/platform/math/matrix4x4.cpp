/*
 * Builds, combines and takes apart 4x4 transforms held as 16 floats, column after column, with the
 * translation in elements 12 to 14. A new matrix starts as all zeros, so the builders begin from
 * that or from Identity and fill in just the entries that differ. TRS extends Rotate, LookAt
 * extends TRS with a rotation from Quaternion::LookRotation, and MultiplyPoint goes through the
 * matrix-vector product. Results come back by value; an existing matrix changes only through
 * SetRow, SetColumn, the non-const element access or a direct write to m.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/math/mathf.h"

namespace {

bool InRange(int i) { return i >= 0 && i < 4; }

}  // namespace

float& Matrix4x4::operator()(int row, int col) {
  if (InRange(row) && InRange(col)) return m[col * 4 + row];
  Log::Error("Matrix4x4: element index out of range");
  // The returned reference must outlive the call, so it points at per-thread storage that threads
  // do not share. Clearing it on each bad access keeps an earlier stray write from being read
  // back.
  thread_local float scratch;
  scratch = 0;
  return scratch;
}

float Matrix4x4::operator()(int row, int col) const {
  if (InRange(row) && InRange(col)) return m[col * 4 + row];
  Log::Error("Matrix4x4: element index out of range");
  return 0;
}

Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Gives translation * rotation * scale without two full products. Multiplying a whole column by
  // one factor scales along the object's own axis, before the rotation. With scale.x = 2 and a 90
  // degree turn about y, column 0 goes from (0, 0, -1) to (0, 0, -2).
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    r.m[0 * 4 + row] *= scale.x;
    r.m[1 * 4 + row] *= scale.y;
    r.m[2 * 4 + row] *= scale.z;
  }
  // The translation has a column of its own, so neither the scale nor the rotation affects it.
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 r = Identity();
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r = Identity();
  // The columns of a rotation matrix are the images of the three axes. q must be unit length,
  // because the quaternion-vector product does not normalise it.
  Vector3 cols[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
  for (int c = 0; c < 3; ++c) {
    r.m[c * 4 + 0] = cols[c].x;
    r.m[c * 4 + 1] = cols[c].y;
    r.m[c * 4 + 2] = cols[c].z;
  }
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  Matrix4x4 r;
  r.m[0] = v.x;
  r.m[5] = v.y;
  r.m[10] = v.z;
  r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 r;
  // fovDeg is the full vertical angle, hence the half: 90 degrees gives tan(45) = 1 and a y scale
  // of 1. Only x is divided by aspect, which must not be 0.
  float cot = 1 / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  float deltaZ = zNear - zFar;
  r(0, 0) = cot / aspect;
  r(1, 1) = cot;
  // zNear and zFar must differ. With near 1 and far 3, deltaZ is -2 and this row holds -2 and -3:
  // z = -1 gives -1 with w = 1, and z = -3 gives 3 with w = 3, so the divide yields -1 and +1.
  r(2, 2) = (zFar + zNear) / deltaZ;
  r(2, 3) = 2 * zNear * zFar / deltaZ;
  // Puts -z into w, so the later divide shrinks things by their distance in front of the camera.
  // The bottom right element stays 0 for this.
  r(3, 2) = -1;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r = Identity();
  // Each axis is scaled to a width of 2 and then shifted to centre on 0. Left 0 and right 10 give
  // scale 0.2 and offset -1, so 0 maps to -1 and 10 to +1. Opposite planes must differ.
  r(0, 0) = 2 / (right - left);
  r(1, 1) = 2 / (top - bottom);
  r(2, 2) = -2 / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  // If from and to coincide, LookRotation warns and gives identity, so the result is a plain
  // translation to from.
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double so near-singular game matrices keep their precision.
  double a[16], inv[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  // inv collects the transposed cofactors, which become the inverse once divided by the
  // determinant. The same index pattern serves row-major and column-major storage, since
  // transposing and inverting can be swapped.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses four finished cofactors, so the determinant costs just four more products.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // Only a determinant of exactly zero, infinity or NaN gives the zero matrix; a tiny one is still
  // divided by and can produce very large elements.
  if (det == 0 || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
  return r;
}

float Matrix4x4::Determinant() const {
  const float* a = m;
  // Laplace expansion over pairs of 2x2 minors.
  float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[9] - a[8] * a[1], s2 = a[0] * a[13] - a[12] * a[1];
  // The s values are 2x2 minors of rows 0 and 1, the c values those of rows 2 and 3. Each s is
  // multiplied by the c that uses the other two columns. This runs in float, so it can differ
  // slightly from the determinant inside Inverse.
  float s3 = a[4] * a[9] - a[8] * a[5], s4 = a[4] * a[13] - a[12] * a[5], s5 = a[8] * a[13] - a[12] * a[9];
  float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[6] * a[15] - a[14] * a[7], c3 = a[6] * a[11] - a[10] * a[7];
  float c2 = a[2] * a[15] - a[14] * a[3], c1 = a[2] * a[11] - a[10] * a[3], c0 = a[2] * a[7] - a[6] * a[3];
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 v = *this * Vector4{p.x, p.y, p.z, 1};
  // For an affine matrix w is 1 and the divide changes nothing. With Perspective w is -p.z, so p
  // must not lie in the camera's own plane, where w is 0.
  float w = 1 / v.w;
  return {v.x * w, v.y * w, v.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // The bottom row is ignored, so this agrees with MultiplyPoint only when that row is 0, 0, 0, 1,
  // as TRS and Ortho leave it.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // Scale still applies, so a unit direction may come back with another length.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector4 Matrix4x4::GetColumn(int i) const {
  if (!InRange(i)) {
    Log::Error("Matrix4x4.GetColumn: index out of range");
    return {};
  }
  return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int i) const {
  if (!InRange(i)) {
    Log::Error("Matrix4x4.GetRow: index out of range");
    return {};
  }
  // Neighbours in a row lie four floats apart, so row 3 is elements 3, 7, 11 and 15.
  return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Matrix4x4::SetColumn(int i, Vector4 v) {
  if (!InRange(i)) {
    Log::Error("Matrix4x4.SetColumn: index out of range");
    return;
  }
  m[i * 4] = v.x;
  m[i * 4 + 1] = v.y;
  m[i * 4 + 2] = v.z;
  m[i * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int i, Vector4 v) {
  if (!InRange(i)) {
    Log::Error("Matrix4x4.SetRow: index out of range");
    return;
  }
  m[i] = v.x;
  m[4 + i] = v.y;
  m[8 + i] = v.z;
  m[12 + i] = v.w;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      // Sums row by column into a separate result, so both operands stay intact until the end and
      // m = m * n works.
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = s;
    }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  const float* m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  // There is no tolerance, so a matrix times its Inverse may compare unequal to Identity through
  // rounding. A NaN element makes a matrix unequal even to itself.
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}
