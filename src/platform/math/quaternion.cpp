/*
 * Builds rotations from Euler angles, an axis and angle, or directions, then blends, measures,
 * applies and converts them back. The direction-based builders first make a 3x3 matrix, which
 * FromMatrix turns into a quaternion. Slerp and Lerp clamp t and hand over to their unclamped
 * forms, and RotateTowards feeds a fraction of Angle into SlerpUnclamped. Because q and -q are the
 * same rotation, the blends flip one input when the dot product is negative and Angle ignores its
 * sign.
 */
#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log/log.h"
#include "platform/math/mathf.h"

namespace {

// As a half-angle cosine this is about 0.16 degrees of rotation; Angle reports anything closer as
// 0.
constexpr float kDotEpsilon = 1e-6f;

// Row-major 3x3 rotation.
struct Mat3 {
  float m[3][3];
};

// r must be a pure rotation without scale or mirroring.
Quaternion FromMatrix(const Mat3& r) {
  Quaternion q;
  float trace = r.m[0][0] + r.m[1][1] + r.m[2][2];
  // The trace equals 4w² - 1, so a positive one means |w| is above 0.5 and dividing by it is
  // accurate. Identity has trace 3, giving root 2 and w = 1.
  if (trace > 0) {
    float root = std::sqrt(trace + 1);
    q.w = 0.5f * root;
    root = 0.5f / root;
    q.x = (r.m[2][1] - r.m[1][2]) * root;
    q.y = (r.m[0][2] - r.m[2][0]) * root;
    q.z = (r.m[1][0] - r.m[0][1]) * root;
  } else {
    static const int next[3] = {1, 2, 0};
    int i = 0;
    // Picks the largest diagonal element, whose component is the largest of x, y and z, so root
    // stays well away from 0. A half turn about x has diagonal 1, -1, -1: i stays 0, root is 2 and
    // x becomes 1.
    if (r.m[1][1] > r.m[0][0]) i = 1;
    if (r.m[2][2] > r.m[i][i]) i = 2;
    int j = next[i], k = next[j];
    float root = std::sqrt(r.m[i][i] - r.m[j][j] - r.m[k][k] + 1);
    float* xyz[3] = {&q.x, &q.y, &q.z};
    *xyz[i] = 0.5f * root;
    root = 0.5f / root;
    q.w = (r.m[k][j] - r.m[j][k]) * root;
    *xyz[j] = (r.m[j][i] + r.m[i][j]) * root;
    *xyz[k] = (r.m[k][i] + r.m[i][k]) * root;
  }
  return q.Normalized();
}

// Moller-Hughes rotation between two unit vectors; stable when they are (anti)parallel.
Mat3 FromToMatrix(Vector3 from, Vector3 to) {
  Mat3 r{};
  float e = Vector3::Dot(from, to);
  // Near e = -1 the short formula below would divide by almost 0, so this branch uses two
  // reflections instead.
  if (std::fabs(e) > 1 - 1e-6f) {
    Vector3 a{std::fabs(from.x), std::fabs(from.y), std::fabs(from.z)};
    Vector3 x;
    // Takes the axis on which from has its smallest component, so neither u nor v can come out
    // near zero length.
    if (a.x < a.y) {
      x = a.x < a.z ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
    } else {
      x = a.y < a.z ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
    }
    // Reflecting along u carries from onto x, and reflecting along v carries x onto to. Two
    // reflections make one rotation.
    Vector3 u = x - from, v = x - to;
    float c1 = 2 / Vector3::Dot(u, u), c2 = 2 / Vector3::Dot(v, v);
    float c3 = c1 * c2 * Vector3::Dot(u, v);
    float uu[3] = {u.x, u.y, u.z}, vv[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        r.m[i][j] = -c1 * uu[i] * uu[j] - c2 * vv[i] * vv[j] + c3 * vv[i] * uu[j];
      }
      r.m[i][i] += 1;
    }
    return r;
  }
  Vector3 v = Vector3::Cross(from, to);
  // v is the turn axis scaled by the sine and e is the cosine. From +x to +y gives e = 0, v = (0,
  // 0, 1) and h = 1, a quarter turn about z.
  float h = 1 / (1 + e);
  float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
  r.m[0][0] = e + hvx * v.x;
  r.m[0][1] = hvxy - v.z;
  r.m[0][2] = hvxz + v.y;
  r.m[1][0] = hvxy + v.z;
  r.m[1][1] = e + h * v.y * v.y;
  r.m[1][2] = hvyz - v.x;
  r.m[2][0] = hvxz - v.y;
  r.m[2][1] = hvyz + v.x;
  r.m[2][2] = e + hvz * v.z;
  return r;
}

// Wraps degrees into [0, 360), never returning 360 itself after rounding.
float Wrap360(double deg) {
  double r = std::fmod(deg, 360.0);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9 ends up just below 360
  // and rounds to 360 as a float, hence the second check.
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0;
  return f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f, hz = z * Mathf::Deg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // EulerAngles unpicks exactly this order, so the two must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  float mag = axis.Magnitude();
  if (mag < 1e-6f) return Identity();
  float half = angle * Mathf::Deg2Rad * 0.5f;
  // Dividing by mag here normalises the axis in the same step: axis (0, 2, 0) with 90 degrees
  // gives y = 0.7071.
  float s = std::sin(half) / mag;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  float mag = forward.Magnitude();
  if (mag < 1e-5f) {
    Log::Warning("Quaternion.LookRotation: viewing vector is zero");
    return Identity();
  }
  Vector3 z = forward / mag;
  // The operand order matters: up +y and z forward give +x, while swapping them would roll the
  // result by 180 degrees.
  Vector3 x = Vector3::Cross(up, z);
  float xmag = x.Magnitude();
  // Also taken when up is zero or extremely short, as up is not normalised first.
  if (xmag < 1e-5f) return FromMatrix(FromToMatrix(Vector3::Forward(), z));
  x /= xmag;
  // Recomputing y tilts up until it is perpendicular to z; it is already unit length. The three
  // axes then form the matrix columns.
  Vector3 y = Vector3::Cross(z, x);
  Mat3 r{{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
  return FromMatrix(r);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 f = from.Normalized(), t = to.Normalized();
  if (f == Vector3::Zero() || t == Vector3::Zero()) return Identity();
  return FromMatrix(FromToMatrix(f, t));
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float sqr = Dot(q, q);
  if (sqr < Mathf::Epsilon) return Identity();
  // Dividing the conjugate by the squared length makes this a true inverse for non-unit input too:
  // w = 2 alone gives w = 0.5.
  return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Dot(a, b);
  // Negating b keeps its rotation but picks the shorter way round: a dot of -0.5 becomes 0.5, a
  // turn of 120 degrees instead of 240.
  if (dot < 0) {
    dot = -dot;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  // Close rotations: sin(angle) is tiny, so blend linearly instead.
  if (dot >= 0.95f) return LerpUnclamped(a, b, t);
  // dot is below 0.95 here, so the angle is at least about 18 degrees and its sine is not close to
  // 0.
  float angle = std::acos(dot);
  float inv = 1 / std::sin(angle);
  float wa = std::sin(angle * (1 - t)) * inv, wb = std::sin(angle * t) * inv;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // Rounding can push the dot product past 1, where acos gives NaN.
  float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
  if (dot > 1 - kDotEpsilon) return 0;
  return std::acos(dot) * 2 * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Avoids dividing by 0 and lands exactly on to. Otherwise the fraction is capped at 1 to prevent
  // overshoot; 30 of 90 degrees gives t = 1/3, and a negative delta turns away from to.
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::EulerAngles() const {
  Quaternion n = Normalized();
  double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
  // Rotation matrix entries needed for R = Ry * Rx * Rz.
  double m01 = 2 * (qx * qy - qw * qz), m00 = 1 - 2 * (qy * qy + qz * qz);
  double m02 = 2 * (qx * qz + qw * qy), m22 = 1 - 2 * (qx * qx + qy * qy);
  double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
  double m12 = 2 * (qy * qz - qw * qx);
  // m12 is minus the sine of x, and rounding may carry it outside the range of asin. x therefore
  // lies within 90 degrees of level, so Euler(100, 0, 0) reads back as (80, 180, 180).
  double sx = std::clamp(-m12, -1.0, 1.0);
  double ex, ey, ez;
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  if (std::fabs(sx) < 0.999999) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so put it all in y.
    ex = sx > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
    // At x = +90 only y - z can be recovered, at -90 only y + z. Euler(90, 50, 20) reads back as
    // (90, 30, 0).
    ey = sx > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    ez = 0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::Normalized() const {
  float mag = std::sqrt(Dot(*this, *this));
  if (mag < Mathf::Epsilon) return Identity();
  return {x / mag, y / mag, z / mag, w / mag};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion n = Normalized();
  float cw = std::clamp(n.w, -1.0f, 1.0f);
  // A negative w gives more than 180 degrees, so q and -q report, say, 90 and 270 about opposite
  // axes.
  angle = 2 * std::acos(cw) * Mathf::Rad2Deg;
  float s = std::sqrt(std::max(0.0f, 1 - cw * cw));
  // s is the length of the x, y, z part; near 0 there is no axis to recover, and a full turn (w =
  // -1) is reported as 0 as well.
  if (s < 1e-6f) {
    axis = Vector3::Right();
    angle = 0;
    return;
  }
  axis = Vector3{n.x / s, n.y / s, n.z / s};
}

std::string Quaternion::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
  return buf;
}

Quaternion operator*(Quaternion a, Quaternion b) {
  // The result is not renormalised, so long chains of products slowly drift from unit length.
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // Expands q into its rotation matrix and applies it, which is a pure rotation only for unit q.
  float x = q.x * 2, y = q.y * 2, z = q.z * 2;
  float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}
