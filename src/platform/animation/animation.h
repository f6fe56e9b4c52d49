#pragma once
// Plays animation clips on its object. One clip plays at a time: playing another stops the one
// before, playing the one already playing leaves it running, and only Rewind restarts it (so a
// caller may ask for a clip every frame without freezing it at its first pose). Clips advance
// with game time after the frame's updates (AnimationSystem); a clip starts at time 0 on the
// first advance after Play, its events call published methods on this object's components once
// each as their times are reached (also when a frame jumps past the end), and a Once clip
// reports playing until the advance that reaches its end.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/field_channel.h"
#include "platform/core/component.h"
#include "platform/math/vector3.h"

class Transform;

class Animation : public Component {
 public:
  std::shared_ptr<AnimationClip> clip;                // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;  // clips playable by name (the default too)
  // Play the default clip whenever the component is enabled (checked at the next advance, so a
  // creation or start hook may still switch it off).
  bool playAutomatically = true;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plays the default clip from the start, unless it is already playing.
  void Play();
  // Plays the named clip from the start, stopping any other, unless it is already playing; false
  // (with a warning) if unknown.
  bool Play(const std::string& name);
  void Stop();
  // Restarts the playing clip from its start (its events fire again); nothing when stopped.
  void Rewind();
  // Published as "Play": the named clip, or the default one for an empty name.
  void PlayNamed(const std::string& name);
  // Some clip is playing.
  bool IsPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Name of the default clip ("" when there is none).
  std::string ClipName() const { return clip ? clip->name : std::string(); }
  // The playing clip's time in seconds since it started (0 when stopped).
  float CurrentTime() const { return playing_ ? static_cast<float>(time_) : 0.0f; }
  // The clip by name among `clip` and `clips`, or nullptr.
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;

  // Advances the playing clip by dt seconds (AnimationSystem calls this once a frame).
  void Advance(float dt);

 private:
  struct Binding {
    const ClipCurve* curve;
    Transform* target = nullptr;
    Ref<Transform> targetRef;
    FieldChannel field;
    Vector3 baseEuler;  // target's local Euler angles when the clip started
  };
  // Play's rule: a clip already playing goes on.
  void PlayClip(std::shared_ptr<AnimationClip> c);
  void StartClip(std::shared_ptr<AnimationClip> c);
  void Bind();
  void Sample(double localTime);
  double LocalTime(double t) const;
  void CollectEvents(double from, double to, bool includeFrom, std::vector<const ClipEvent*>& out) const;

  std::shared_ptr<AnimationClip> current_;
  bool playing_ = false;
  bool fresh_ = false;  // started, not yet sampled
  double time_ = 0;
  unsigned generation_ = 0;  // bumps on every Play/Stop, so events know a handler restarted us
  bool autoPlayPending_ = false;
  std::vector<Binding> bindings_;
};
