#pragma once
// A CPU particle effect: emits from a cone or sphere at a rate and in bursts, ages particles under
// gravity, fades their colour over life, and is drawn as camera-facing quads (one draw per
// system). Particles live in world space, so a moving emitter leaves a trail.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/random.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
  void Describe(Fields& f);
};

struct GradientKey {
  float time = 0;  // 0..1 of a particle's life
  Color color = Color::White();
  void Describe(Fields& f);
};

enum class ParticleShape { Cone, Sphere };

class ParticleSystem : public Renderer {
 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;  // plays whenever it is enabled on an active object
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;  // times 9.81 m/s² downwards
  float emissionRate = 10;    // particles per second
  std::vector<ParticleBurst> bursts;
  std::vector<GradientKey> colorOverLifetime;  // multiplies startColor; empty: constant
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half-angle, degrees, around the object's forward axis
  float shapeRadius = 1;  // emitting disc (cone) or ball (sphere) radius
  int maxParticles = 1000;
  std::shared_ptr<Material> material;  // nullptr: the default particle material
  // Non-zero: the system draws from a generator of its own seeded with this, so what it emits
  // never shifts the engine generator that gameplay draws from. 0: the engine generator.
  int randomSeed = 0;

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Emitting (played and not stopped or finished).
  bool IsPlaying() const { return playing_; }
  // Removes every live particle.
  void Clear() { particles_.clear(); }
  // Emits n particles at once, playing or not.
  void Emit(int n);
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float CurrentTime() const { return time_; }

  // The gradient's colour at a fraction of life (white when it has no keys).
  Color ColorAt(float lifeFraction) const;
  // Advances the simulation (called by the scene's particle system after the updates).
  void Simulate(float dt);

  bool WorldBounds(Bounds& out) const override;
  void Submit(DrawSink& sink, const CameraView& view) override;
  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Particle {
    Vector3 position, velocity;
    float age, lifetime, size;
    Color color;
  };
  void EmitOne();
  float Draw();  // uniform in [0, 1], from the system's own generator or the engine's
  std::optional<SystemRandom> ownRandom_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  std::size_t nextBurst_ = 0;
};
