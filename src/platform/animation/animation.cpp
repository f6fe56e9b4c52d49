/*
 * Plays one clip at a time on an object by binding its curves to targets, sampling them at the
 * current time and sending the clip's events. Play and the automatic start lead through StartClip
 * to Bind, which must run before Sample can write anything. Advance then moves time_, samples,
 * collects the events passed since the last advance and sends them last. Handlers may call back
 * into this component, so generation_ is bumped on each start, stop, rewind and natural end to let
 * Advance notice.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/log/log.h"

namespace {
// A frame far longer than the clip must not turn into millions of looped events.
constexpr std::size_t kMaxEventsPerAdvance = 1000;
}  // namespace

void Animation::Describe(Fields& f) {
  f.Field("clip", clip);
  f.Field("clips", clips);
  f.Field("playAutomatically", playAutomatically);
  f.Method("Play", &Animation::PlayNamed);
  f.Method("Stop", &Animation::Stop);
  f.Method("Rewind", &Animation::Rewind);
}

void Animation::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<AnimationSystem>().Add(this);
  autoPlayPending_ = true;
}

void Animation::OnDisable() {
  if (Scene* s = gameObject->GetScene())
    if (auto* sys = s->FindSystem<AnimationSystem>()) sys->Remove(this);
  autoPlayPending_ = false;
}

// Runs the same clean-up as disabling; a second removal finds nothing to erase, so the order of
// the two hooks does not matter.
void Animation::OnDestroy() { OnDisable(); }

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
  // The default clip wins over an entry of the same name in clips, and null entries are skipped.
  if (clip && clip->name == name) return clip;
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

void Animation::Play() {
  if (!clip) {
    Log::Warning("Animation: " + gameObject->Path() + " has no default clip to play");
    return;
  }
  PlayClip(clip);
}

bool Animation::Play(const std::string& name) {
  auto c = GetClip(name);
  if (!c) {
    Log::Warning("Animation: " + gameObject->Path() + " has no clip named '" + name + "'");
    return false;
  }
  PlayClip(std::move(c));
  return true;
}

void Animation::PlayNamed(const std::string& name) {
  if (name.empty()) Play();
  else Play(name);
}

void Animation::Stop() {
  playing_ = false;
  fresh_ = false;
  time_ = 0;
  // Ends the event loop in Advance when a handler calls Stop, so the remaining events of that
  // frame are not sent.
  ++generation_;
}

void Animation::Rewind() {
  if (!playing_ || !current_) return;
  // Makes the next advance sample time 0 and include events placed exactly there.
  fresh_ = true;
  time_ = 0;
  ++generation_;
}

bool Animation::IsPlaying() const { return playing_; }
bool Animation::IsPlaying(const std::string& name) const { return playing_ && current_ && current_->name == name; }

void Animation::PlayClip(std::shared_ptr<AnimationClip> c) {
  // Clips are compared by pointer, so a different clip object with the same name does start.
  if (playing_ && current_ == c) return;
  StartClip(std::move(c));
}

void Animation::StartClip(std::shared_ptr<AnimationClip> c) {
  current_ = std::move(c);
  playing_ = true;
  fresh_ = true;
  time_ = 0;
  ++generation_;
  // An explicit Play made between enabling and the first advance cancels the automatic start,
  // which would otherwise replace it with the default clip.
  autoPlayPending_ = false;
  Bind();
}

// Bindings point into current_->curves, so that vector must not be resized while the clip plays. A
// curve whose object or field is missing is dropped with a warning and the rest still play.
void Animation::Bind() {
  bindings_.clear();
  for (const ClipCurve& c : current_->curves) {
    Transform* t = c.path.empty() ? transform : transform->Find(c.path);
    if (!t) {
      Log::Warning("Animation '" + current_->name + "': no object '" + c.path + "' under " + gameObject->Path());
      continue;
    }
    Binding b{&c, t, Ref<Transform>(t), {}, t->LocalEulerAngles()};
    if (c.kind == ClipCurve::Kind::Field) {
      std::string error;
      b.field = FieldChannel::Find(*t->Owner(), c.component, c.field, c.axis, error);
      if (!b.field.Valid()) {
        Log::Warning("Animation '" + current_->name + "': " + error);
        continue;
      }
    }
    bindings_.push_back(std::move(b));
  }
}

// Folds running time into the clip. For PingPong with length 2, t = 3 gives c = 3 and returns 4 -
// 3 = 1, on the way back.
double Animation::LocalTime(double t) const {
  double len = current_->length;
  // fmod with a zero length would give NaN.
  if (len <= 0) return 0;
  switch (current_->wrapMode) {
    case WrapMode::Loop: return std::fmod(t, len);
    case WrapMode::PingPong: {
      double c = std::fmod(t, 2 * len);
      return c <= len ? c : 2 * len - c;
    }
    default: return std::min(t, len);
  }
}

void Animation::Sample(double localTime) {
  float t = static_cast<float>(localTime);
  // Transform channels are gathered per target so each target gets one write per property.
  struct Pose {
    Transform* t;
    Vector3 pos, euler, scale;
    bool p = false, e = false, s = false;
  };
  std::vector<Pose> poses;
  std::vector<std::pair<Ref<SceneObject>, bool>> actives;
  for (Binding& b : bindings_) {
    if (!b.targetRef) continue;
    float v = b.curve->curve.Evaluate(t);
    using K = ClipCurve::Kind;
    if (b.curve->kind == K::Field) {
      b.field.Set(v);
      continue;
    }
    if (b.curve->kind == K::Active) {
      // Switching waits until the transforms are written, and the owner is held by Ref because
      // SetActive can run hooks that destroy other objects in the list.
      actives.emplace_back(b.target->Owner(), v > 0.5f);
      continue;
    }
    auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.t == b.target; });
    if (it == poses.end()) {
      // Position and scale begin at the current values, so axes without a curve keep them; Euler
      // angles begin at the ones Bind stored.
      poses.push_back({b.target, b.target->LocalPosition(), b.baseEuler, b.target->LocalScale()});
      it = poses.end() - 1;
    }
    auto set = [&](Vector3& vec) { (b.curve->axis == 0 ? vec.x : b.curve->axis == 1 ? vec.y : vec.z) = v; };
    if (b.curve->kind == K::LocalPosition) {
      set(it->pos);
      it->p = true;
    } else if (b.curve->kind == K::LocalEuler) {
      set(it->euler);
      it->e = true;
    } else {
      set(it->scale);
      it->s = true;
    }
  }
  for (const Pose& p : poses) {
    // Setters, not raw writes: physics notices moved colliders by the transform's change stamp.
    if (p.p) p.t->SetLocalPosition(p.pos);
    if (p.e) p.t->SetLocalEulerAngles(p.euler);
    if (p.s) p.t->SetLocalScale(p.scale);
  }
  for (auto& [obj, on] : actives)
    if (SceneObject* o = obj.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}

// Gathers events in unwrapped time, so a window spanning several loops yields an event once per
// pass. Events outside the clip's length are ignored.
void Animation::CollectEvents(double from, double to, bool includeFrom, std::vector<const ClipEvent*>& out) const {
  const AnimationClip& c = *current_;
  double len = c.length;
  std::vector<std::pair<double, const ClipEvent*>> hits;
  // The window excludes its start and includes its end, so an event on the border of two frames
  // fires once. Only the first advance includes the start, for events at time 0.
  auto in = [&](double o) { return (includeFrom ? o >= from : o > from) && o <= to; };
  for (const ClipEvent& e : c.events) {
    if (e.time < 0 || e.time > len) continue;
    if (c.wrapMode == WrapMode::Once || c.wrapMode == WrapMode::ClampForever || len <= 0) {
      if (in(e.time)) hits.emplace_back(e.time, &e);
      continue;
    }
    double period = c.wrapMode == WrapMode::Loop ? len : 2 * len;
    std::vector<double> phases{e.time};
    // An inner event is passed twice per round trip: with length 2, time 0.5 gives phases 0.5 and
    // 3.5 in a period of 4. The two ends are reached once each.
    if (c.wrapMode == WrapMode::PingPong && e.time > 0 && e.time < len) phases.push_back(2 * len - e.time);
    for (double phase : phases) {
      // Skips straight to the first pass at or after from: phase 0.5, period 2 and from 5 give k =
      // 3, so o starts at 6.5. The floor of 0 rules out passes before the clip began.
      double k = std::max(0.0, std::ceil((from - phase) / period));
      for (double o = phase + k * period; o <= to && hits.size() < kMaxEventsPerAdvance; o += period)
        if (in(o)) hits.emplace_back(o, &e);
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& h : hits) out.push_back(h.second);
}

void Animation::Advance(float dt) {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Each enable plays the default clip again from its start, even one left running.
    if (playAutomatically && clip) StartClip(clip);
  }
  if (!playing_ || !current_) return;
  // Holding the clip also keeps the collected ClipEvent pointers alive.
  std::shared_ptr<AnimationClip> running = current_;  // an event may swap clips
  double from = time_;
  bool first = fresh_;
  // The first advance ignores dt, so the pose at time 0 is shown however long the frame was.
  if (fresh_) fresh_ = false;
  else time_ += dt;
  double to = time_;
  Sample(LocalTime(to));
  std::vector<const ClipEvent*> events;
  CollectEvents(from, to, first, events);
  // Playing ends before the events go out, so a handler on the last event can play the same clip
  // again without PlayClip ignoring it. The bump comes before gen is read, so these events are
  // still sent.
  if (running->wrapMode == WrapMode::Once && to >= running->length) {
    playing_ = false;
    ++generation_;
  }
  unsigned gen = generation_;
  Ref<Animation> self(this);
  for (const ClipEvent* e : events) {
    // A handler may destroy this component, so self is tested before any member is read.
    if (!self || generation_ != gen || !gameObject->ActiveInHierarchy()) break;
    gameObject->SendMessage(e->function, e->argument);
  }
}
