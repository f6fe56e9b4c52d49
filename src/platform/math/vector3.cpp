/*
 * Implements the 3D vector operations that need more than plain arithmetic: lengths, angles,
 * projections, turning and easing. All work on values; the state that outlives a call is the
 * velocity SmoothDamp keeps in its caller's variable and the scratch float behind the writable
 * index operator. The clamped blends limit t and pass on to the unclamped ones.
 */
#include "platform/math/vector3.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/math/format.h"
#include "platform/math/mathf.h"

namespace {

// Shortest length treated as having a direction; Slerp also uses it as the margin around parallel
// and opposite.
constexpr float kNormalEpsilon = 1e-5f;

// Rotates unit vector v about unit axis by angle radians (Rodrigues).
Vector3 RotateAbout(Vector3 v, Vector3 axis, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  // The last term keeps the part of v along axis. It vanishes for Slerp, whose axes are
  // perpendicular to v.
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1 - c));
}

// Some unit vector perpendicular to unit n.
Vector3 OrthoNormal(Vector3 n) {
  // Picks the pair of components whose squares sum to at least about 0.5, so the square root is
  // never near zero. For n = (0, 0, 1) the result is (0, -1, 0).
  if (std::fabs(n.z) > 0.70710678f) {
    float k = 1 / std::sqrt(n.y * n.y + n.z * n.z);
    return {0, -n.z * k, n.y * k};
  }
  float k = 1 / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0};
}

}  // namespace

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const {
  float mag = Magnitude();
  if (mag > kNormalEpsilon) return *this / mag;
  return Zero();
}

std::string Vector3::ToString() const {
  return "(" + FormatNumber(x, "0.00") + ", " + FormatNumber(y, "0.00") + ", " + FormatNumber(z, "0.00") + ")";
}

float& Vector3::operator[](int i) {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  Log::Error("Vector3: component index out of range");
  // A reference must point at something writable, so bad indices share one float per thread, reset
  // to 0 on each such access.
  thread_local float scratch;
  scratch = 0;
  return scratch;
}

float Vector3::operator[](int i) const {
  switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
  }
  Log::Error("Vector3: component index out of range");
  return 0;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  float magA = a.Magnitude(), magB = b.Magnitude();
  // A vector this short has no usable direction to turn.
  if (magA < kNormalEpsilon || magB < kNormalEpsilon) return LerpUnclamped(a, b, t);
  float mag = magA + (magB - magA) * t;
  Vector3 dirA = a / magA;
  float dot = Dot(a, b) / (magA * magB);
  // Nearly parallel vectors have a cross product too small to give a reliable axis, and a straight
  // blend is almost the same.
  if (dot > 1 - kNormalEpsilon) return LerpUnclamped(a, b, t);
  // Opposite vectors leave the turning plane open, so a perpendicular axis is picked; t = 0.5
  // turns a quarter circle.
  if (dot < -1 + kNormalEpsilon) return RotateAbout(dirA, OrthoNormal(dirA), Mathf::PI * t) * mag;
  Vector3 axis = Cross(a, b).Normalized();
  return RotateAbout(dirA, axis, std::acos(dot) * t) * mag;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 to = target - current;
  float sqDist = to.SqrMagnitude();
  // Compares squares to avoid a root. A negative maxDistanceDelta skips the arrival test and moves
  // away from target.
  if (sqDist == 0 || (maxDistanceDelta >= 0 && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  float dot = std::clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  // Only the sign of the dot product counts, so axis need not be unit length; zero keeps the angle
  // positive.
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return Zero();
  // Dividing by the squared length lets onNormal have other lengths than 1.
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  float sqr = Dot(planeNormal, planeNormal);
  if (sqr < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sqr = v.SqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }

Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
  return inNormal * (-2 * Dot(inNormal, inDirection)) + inDirection;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  // Limiting change brings the working target nearer, which caps the speed; originalTo keeps the
  // real one for the overshoot test.
  target = current - change;
  Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * exp;
  Vector3 output = target + (change + temp) * exp;
  // Never overshoot the target.
  if (Dot(originalTo - current, output - originalTo) > 0) {
    output = originalTo;
    // output already equals originalTo, so the velocity becomes zero and the next call starts from
    // rest.
    currentVelocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Zero();
  }
  return output;
}
