/*
 * Runs a particle effect from emission to drawing. Enabling registers the system with the scene's
 * ParticleWorld, whose AfterUpdate calls Simulate. Simulate moves and removes live particles, then
 * walks the emission cycle and creates new ones through Emit and EmitOne. Submit turns whatever is
 * alive into camera-facing triangles. Play resets the cycle clock, the burst index and the
 * emission remainder that Simulate relies on.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/particles/particle_world.h"

void ParticleBurst::Describe(Fields& f) {
  f.Field("time", time);
  f.Field("count", count);
}

void GradientKey::Describe(Fields& f) {
  f.Field("time", time);
  f.Field("color", color);
}

void ParticleSystem::Describe(Fields& f) {
  f.Field("duration", duration);
  f.Field("looping", looping);
  f.Field("playOnAwake", playOnAwake);
  f.Field("startLifetime", startLifetime);
  f.Field("startSpeed", startSpeed);
  f.Field("startSize", startSize);
  f.Field("startColor", startColor);
  f.Field("gravityModifier", gravityModifier);
  f.Field("emissionRate", emissionRate);
  f.Field("bursts", bursts);
  f.Field("colorOverLifetime", colorOverLifetime);
  f.Enum("shape", shape, {"Cone", "Sphere"});
  f.Field("shapeAngle", shapeAngle);
  f.Field("shapeRadius", shapeRadius);
  f.Field("maxParticles", maxParticles);
  f.Field("material", material);
  f.Field("randomSeed", randomSeed);
  f.Method("Play", &ParticleSystem::Play);
  f.Method("Stop", &ParticleSystem::Stop);
  f.Method("Clear", &ParticleSystem::Clear);
  f.Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (Scene* s = gameObject->GetScene()) s->System<ParticleWorld>().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  if (Scene* s = gameObject->GetScene())
    if (ParticleWorld* w = s->FindSystem<ParticleWorld>()) w->Remove(this);
  // Disabling drops the live particles at once, unlike Stop, which lets them age out.
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Play() {
  // A call while playing changes nothing; after Stop or a finished cycle it starts again from time
  // 0.
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Simulate walks the bursts with one index and stops at the first that is not yet due, so they
  // must be in time order. The stable sort keeps bursts of equal time in their listed order.
  std::stable_sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Particles over the cap are dropped, not queued; a negative maxParticles counts as 0.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Particle p;
  Vector3 localPos, localDir;
  if (shape == ParticleShape::Sphere) {
    if (randomSeed != 0) {
      // A uniform z with a uniform angle spreads directions evenly over the sphere. The max guards
      // the root against a rounding result below zero.
      const float z = 2 * Draw() - 1, phi = 2 * Mathf::PI * Draw(), r = std::sqrt(std::max(0.0f, 1 - z * z));
      localDir = {r * std::cos(phi), r * std::sin(phi), z};
    } else {
      localDir = Random::OnUnitSphere();
    }
    // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw of
    // 0.125 lands at half the radius.
    localPos = localDir * (shapeRadius * std::cbrt(Draw()));
  } else {
    // Cone around +z: a point on the base disc, leaning outwards up to the half-angle at the rim.
    Vector2 d;
    if (randomSeed != 0) {
      // Area grows with the square of the radius, so the root fills the disc evenly: a draw of
      // 0.25 lands at half the radius.
      const float r = std::sqrt(Draw()), a = 2 * Mathf::PI * Draw();
      d = {r * std::cos(a), r * std::sin(a)};
    } else {
      d = Random::InsideUnitCircle();
    }
    localPos = {d.x * shapeRadius, d.y * shapeRadius, 0};
    // The tangent grows without bound towards 90 degrees, hence the limit of 89. The lean scales
    // with d, so a particle at the centre goes straight ahead.
    float tilt = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    localDir = Vector3{d.x * tilt, d.y * tilt, 1}.Normalized();
  }
  p.position = transform->TransformPoint(localPos);
  // Only the rotation is applied, so the object's scale does not change the speed.
  p.velocity = transform->Rotation() * localDir * startSpeed;
  p.age = 0;
  // The floor keeps the age / lifetime division in Submit away from zero.
  p.lifetime = std::max(1e-3f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

float ParticleSystem::Draw() {
  if (randomSeed == 0) return Random::Value();
  // The generator is made at the first draw and carries on through Stop and Play, so a replay
  // continues the sequence.
  if (!ownRandom_) ownRandom_.emplace(randomSeed);
  return static_cast<float>(ownRandom_->NextDouble());
}

Color ParticleSystem::ColorAt(float t) const {
  const auto& k = colorOverLifetime;
  if (k.empty()) return Color::White();
  // The search expects keys in ascending time and holds the end colours outside their range. With
  // keys at 0 and 0.5, t = 0.25 gives an even blend.
  if (t <= k.front().time) return k.front().color;
  for (std::size_t i = 1; i < k.size(); ++i)
    if (t <= k[i].time) {
      float span = k[i].time - k[i - 1].time;
      return Color::Lerp(k[i - 1].color, k[i].color, span > 0 ? (t - k[i - 1].time) / span : 1);
    }
  return k.back().color;
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age first, so a particle lives exactly its lifetime.
  Vector3 g{0, -9.81f * gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Live particles have already moved by now, which is how they finish their lives after Stop.
  if (!playing_) return;

  // Without this floor a looping system of zero duration would never use up the remaining time.
  float cycle = std::max(1e-3f, duration);
  float remaining = dt;
  while (remaining > 0 && playing_) {
    // Cuts a long dt at cycle ends so that each cycle fires its bursts. With duration 1, a dt of
    // 2.5 from time 0 runs as 1, 1 and 0.5.
    float step = std::min(remaining, cycle - time_);
    float end = time_ + step;
    for (; nextBurst_ < bursts.size(); ++nextBurst_) {
      // Bursts listed in time order; one at t fires in the step that reaches t.
      if (bursts[nextBurst_].time > end) break;
      Emit(bursts[nextBurst_].count);
    }
    // Carries the fraction of a particle between steps. At rate 10, a step of 0.25 owes 2.5: two
    // are emitted and 0.5 stays.
    emitDebt_ += std::max(0.0f, emissionRate) * step;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    time_ = end;
    remaining -= step;
    if (time_ >= cycle) {
      if (looping) {
        time_ = 0;
        nextBurst_ = 0;
      } else {
        playing_ = false;
      }
    }
  }
}

bool ParticleSystem::WorldBounds(Bounds& out) const {
  if (particles_.empty()) return false;
  // Starting from a real particle keeps the world origin out of the box.
  out = Bounds::FromMinMax(particles_[0].position, particles_[0].position);
  float half = 0;
  for (const Particle& p : particles_) {
    out.Encapsulate(p.position);
    half = std::max(half, p.size * 0.5f);
  }
  out.Expand(half * 2);
  return true;
}

void ParticleSystem::Submit(DrawSink& sink, const CameraView& view) {
  if (particles_.empty()) return;
  // One default material, made on first need and shared by every system without its own.
  static std::shared_ptr<Material> fallback;
  const Material* mat = material.get();
  if (!mat) {
    if (!fallback) fallback = std::make_shared<Material>(Shader::Find("Particle"));
    mat = fallback.get();
  }
  if (!mat->Shader()) return;
  std::vector<DynamicVertex> v;
  v.reserve(particles_.size() * 6);
  Vector3 centre = Vector3::Zero();
  for (const Particle& p : particles_) {
    Color c = p.color * ColorAt(p.age / p.lifetime);
    Vector3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
    DynamicVertex bl{p.position - r - u, {0, 0}, c}, tl{p.position - r + u, {0, 1}, c};
    DynamicVertex tr{p.position + r + u, {1, 1}, c}, br{p.position + r - u, {1, 0}, c};
    // Two triangles share the diagonal from bl to tr, which makes the six vertices per particle
    // reserved above.
    v.insert(v.end(), {bl, tl, tr, bl, tr, br});
    centre += p.position;
  }
  sink.DrawTriangles(std::move(v), *mat, centre / static_cast<float>(particles_.size()));
}
