#pragma once
// On the player: while the cube scrapes along a side wall (it touched something beside it that is
// not the floor, still lies against that face and is moving), puffs of dust from `dust` where it
// rubs. Looks only: it reads the touch and the wall's bounds, and asks the physics nothing, so
// the run is the same with or without it. Nothing under reduce motion.
#include "platform/core/core.h"

class Collider;
class ParticleSystem;
class RigidBody;

class WallDust : public Component {
 public:
  Ref<ParticleSystem> dust;  // an emitter outside the player, moved to where the cube rubs
  float reach = 0.12f;       // gap between the cube's side and the wall's face still counted
  float minSpeed = 2;        // slower than this is leaning, not scraping
  int perFrame = 2;          // particles each frame of scraping

  // The last frame found a wall being scraped.
  bool Scraping() const { return scraping_; }

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnContact(const Contact& contact) override;
  void OnUpdate() override;

 private:
  Ref<RigidBody> body_;
  Ref<Collider> wall_;
  float side_ = 0;  // +1: the wall is on the cube's left (its face looks along +x); -1: right
  bool scraping_ = false;
};
