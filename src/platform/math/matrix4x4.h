#pragma once
// 4x4 transform matrix, column-major (m[col * 4 + row]) so it uploads to OpenGL as is.
// Vectors are columns: M * v, and A * B applies B first.
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

struct Matrix4x4 {
  float m[16] = {};

  // Element at row, col (0..3); out-of-range indices log an error and give a scratch value.
  float& operator()(int row, int col);
  // Element at row, col (0..3); out-of-range indices log an error and give 0.
  float operator()(int row, int col) const;

  // All zeros.
  static Matrix4x4 Zero() { return {}; }
  // Ones on the diagonal.
  static Matrix4x4 Identity();
  // Scale, then rotate, then translate.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // Translation only.
  static Matrix4x4 Translate(Vector3 v);
  // Rotation only.
  static Matrix4x4 Rotate(Quaternion q);
  // Scale only.
  static Matrix4x4 Scale(Vector3 v);
  // OpenGL projection: camera looks down -z, near maps to clip z -1 and far to +1.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  // OpenGL orthographic projection of the given box.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Places an object at `from` with its +z facing `to` (an object-to-world matrix, not a view matrix).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  // Inverse; a singular matrix gives all zeros.
  Matrix4x4 Inverse() const;
  // Rows and columns swapped.
  Matrix4x4 Transpose() const;
  // Transforms a point including the projective divide.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Transforms a point by an affine matrix (no divide; faster).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Transforms a direction (ignores translation).
  Vector3 MultiplyVector(Vector3 v) const;
  // Column 0..3 (zero and an error for other indices).
  Vector4 GetColumn(int i) const;
  // Row 0..3 (zero and an error for other indices).
  Vector4 GetRow(int i) const;
  // Sets column 0..3 (other indices log an error).
  void SetColumn(int i, Vector4 v);
  // Sets row 0..3 (other indices log an error).
  void SetRow(int i, Vector4 v);
  // Translation part.
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Determinant.
  float Determinant() const;
};

// Matrix product: (a * b) * v == a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
// Transforms a homogeneous vector.
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Element-wise exact equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
// Some element differs.
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
