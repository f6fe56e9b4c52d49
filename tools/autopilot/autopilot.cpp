// Plays a course headless the way runcube --headless does, steering the cube along a route of
// (z, x) waypoints with the a and d keys while J is held, and writes what it pressed as an input
// script. On a space course a waypoint may also give a height, (z, x, y): the cube is flown to it
// with the fly key as bound (held it lifts, let go it sinks); without one it rides the floor. On
// a course with a path the route's x is an offset from the path, as the course's own "at" are.
// Replaying that script with runcube gives the same run, so the script is the course's proof that
// it can be won. A course with skills also names its actions, (z, what) pairs: at
// each z it taps the skill key as bound ("skill") or J ("j", which dives and fires); J is let go
// once the run has started. On a timed course of code 1 it taps the forward key for bursts as
// fast as it may tap a key. A tutorial panel is read for a second, then dismissed with Enter.
//
// In human mode (the default) it plays as a person could: it decides at most every --decide
// seconds (0.08 or more), what it acts on is what it saw --reaction seconds earlier (0.15 or more;
// 0.2 by default), and it holds or leaves a key for at least --min-hold seconds (0.1 or more). It
// taps and watches: a press as long as the error seen seems to need, then no new judgement until
// the press shows. Machine mode does the same on what it sees now, every frame.
//
//   autopilot --course tools/levels/courses/Normal3.json --out data/Replays/Normal3.input
//   autopilot --course tools/levels/courses/Normal3.json --figure
//
// --lost FILE writes the keys of a run that was not won, for replaying where it went wrong.
// --difficulty 0..3 plays at easy, normal (the default), hard or hell.
//
// --seed N seeds the random generators as runcube --seed N does (0 unless given). A random-portal
// course draws its segments under the seed, so its proof runs are one per seed
// (data/Replays/<scene>.seed<N>.input); the autopilot follows the route of whichever segment's
// body is playing, and after each hand-over watches the new body for a reaction time first.
//
// --gyro plays a phone with a gyroscope, as runcube --platform android --gyro does: a touch starts
// the run and the arrow keys tilt the phone, which steers by how far it has been turned. The
// same human rules hold; the player knows how far they have tilted the phone but sees the cube
// a reaction late. Such a run goes in data/Replays/<scene>.android.input.
//
// --figure tries reaction delays upwards from 0.15 s in steps of 10 ms and prints the slowest one
// up to which every reaction wins: the course's difficulty figure.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/input/input_service.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "hud/game_ui.h"
#include "hud/tutorial_manager.h"
#include "platform/math/strings.h"
#include "platform/paths/bezier_path.h"
#include "player/player_movement.h"
#include "player/player_movement_mobile_gyro.h"
#include "player/player_movement_super.h"

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;  // what runcube --headless uses without --fixed-dt

// Limits a person cannot beat: how often they decide, how late they react, how briefly they tap.
constexpr float kHumanDecide = 0.08f, kHumanReaction = 0.15f, kHumanMinHold = 0.1f;
// How long a tutorial panel is read before it is dismissed, on top of the reaction.
constexpr float kReadPanel = 1.0f;

struct Waypoint {
  float z, x;
  float y = NAN;  // no height: on the floor
};

// A key tap due once the cube is seen at z or beyond.
struct Action {
  float z;
  std::string what;  // "skill" or "j"
};

// On a random-portal course, the route of one segment, x measured from the segment's middle.
struct SegmentRoute {
  std::string name;
  std::vector<Waypoint> route;
};

struct Options {
  std::string data = "data", scene, routeText, actionsText, out, lost;
  // Random-portal courses: each segment's own route, followed while its body is the one playing.
  std::vector<SegmentRoute> segments;
  std::uint64_t seed = 0;  // what runcube --headless uses without --seed
  long frames = 20000;
  float lookahead = 4.0f;
  bool human = true;
  float reaction = 0.2f, decide = kHumanDecide, minHold = kHumanMinHold;
  // Difficulty index 0 to 3 as the settings store it (normal unless given).
  int difficulty = 1;
  bool figure = false;
  bool gyro = false;  // a phone steered by tilt
};

struct Outcome {
  bool won = false;
  long frames = 0;
  std::string why;
  std::vector<std::string> script;
  // Timed courses: the time limit and what was left of it at the finish.
  float limit = 0, spare = 0;
};

bool ParseRoute(const std::string& text, std::vector<Waypoint>& out) {
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) {
    auto colon = item.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    float z = std::strtof(item.c_str(), &end);
    if (end != item.c_str() + colon) return false;
    const char* xs = item.c_str() + colon + 1;
    float x = std::strtof(xs, &end);
    if (end == xs) return false;
    float y = NAN;
    if (*end == ':') {
      const char* ys = end + 1;
      y = std::strtof(ys, &end);
      if (end == ys) return false;
    }
    if (*end != '\0') return false;
    out.push_back({z, x, y});
  }
  return !out.empty();
}

bool ParseActions(const std::string& text, std::vector<Action>& out) {
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) {
    auto colon = item.find(':');
    if (colon == std::string::npos) return false;
    char* end = nullptr;
    float z = std::strtof(item.c_str(), &end);
    const std::string what = item.substr(colon + 1);
    if (end != item.c_str() + colon || (what != "skill" && what != "j")) return false;
    out.push_back({z, what});
  }
  std::stable_sort(out.begin(), out.end(), [](const Action& a, const Action& b) { return a.z < b.z; });
  return true;
}

float TargetX(const std::vector<Waypoint>& route, float z) {
  if (z <= route.front().z) return route.front().x;
  for (std::size_t i = 1; i < route.size(); ++i) {
    if (z <= route[i].z) {
      float t = (z - route[i - 1].z) / std::max(route[i].z - route[i - 1].z, 1e-3f);
      return route[i - 1].x + (route[i].x - route[i - 1].x) * t;
    }
  }
  return route.back().x;
}

// The height the route wants at z: between two heights a straight line; where a waypoint has none,
// the floor (NaN).
float TargetY(const std::vector<Waypoint>& route, float z) {
  if (z <= route.front().z) return route.front().y;
  for (std::size_t i = 1; i < route.size(); ++i) {
    if (z <= route[i].z) {
      const Waypoint &a = route[i - 1], &b = route[i];
      if (std::isnan(a.y) || std::isnan(b.y)) return std::isnan(b.y) ? a.y : b.y;
      float t = (z - a.z) / std::max(b.z - a.z, 1e-3f);
      return a.y + (b.y - a.y) * t;
    }
  }
  return route.back().y;
}

// The x of the course's path along z (sampled once), which a route on a curved course follows.
class PathOffsets {
 public:
  explicit PathOffsets(const BezierPath* path) {
    if (!path) return;
    const float length = path->Length();
    for (float d = 0; d <= length; d += 0.5f) samples_.push_back(path->GetPointAtDistance(d, EndOfPathInstruction::Stop));
  }
  float At(float z) const {
    if (samples_.empty()) return 0;
    if (z <= samples_.front().z) return samples_.front().x;
    for (std::size_t i = 1; i < samples_.size(); ++i) {
      if (z <= samples_[i].z) {
        const Vector3 &a = samples_[i - 1], &b = samples_[i];
        return a.x + (b.x - a.x) * (z - a.z) / std::max(b.z - a.z, 1e-4f);
      }
    }
    return samples_.back().x;
  }

 private:
  std::vector<Vector3> samples_;
};

int Frames(float seconds) { return static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f)); }

// What the player saw of the cube in one frame.
struct Sight {
  Vector3 position, velocity;
  float drag = 0;
  float push = 0;  // sideways speed gained per second of a steering key held
  float tilt = 0;  // how far the phone has been turned (the gyroscope controller's angle)
  float tiltSpeed = 0;  // sideways speed at full tilt
  float lift = 0;  // up or down speed gained per second from the fly key, held or not
};

// Tilt steering: how a person turns the phone to bring the cube to its lane. The sideways speed
// follows the turn at once, tanh(turn / 60) of the full speed, and each frame an arrow is held
// turns it by one; so a press is as long as the turn it should add.
constexpr float kTiltGain = 2.5f;   // sideways speed wanted per unit of distance to the lane
constexpr float kTiltSpeed = 15.0f;  // the fastest a careful player lets the cube drift

float TiltSpeed(const Sight& s) { return static_cast<float>(std::tanh(s.tilt / 60.0) * s.tiltSpeed); }

// How a person flying by the fly key judges the height: what they saw, carried on through the
// presses and releases they have made since (they know their own hand), then a little further
// (the time a press or a release needs to turn the cube round) with the key as it is now.
constexpr float kFlyAnticipation = 0.12f;

// Height and speed after `t` seconds under a steady acceleration a against the drag.
void Carry(float& y, float& v, float a, float drag, float t) {
  const float terminal = a / drag;
  y += terminal * t + (v - terminal) * (1 - std::exp(-drag * t)) / drag;
  v = terminal + (v - terminal) * std::exp(-drag * t);
}
// Heights within this of the target are left alone.
constexpr float kFlyBand = 0.25f;

Outcome Play(const Options& o, const std::vector<Waypoint>& route, const std::vector<Action>& actions) {
  Outcome result;
  LogCapture log;
  auto prefs = std::filesystem::temp_directory_path() / ("autopilot-" + o.scene + "-" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(prefs);
  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig config;
  config.dataRoot = o.data;
  config.prefsFile = prefs;
  config.seed = o.seed;
  auto backend = std::make_unique<ScriptedInputBackend>();
  ScriptedInputBackend* keys = backend.get();
  std::string renderError;
  RenderConfig rc;
  rc.headless = true;
  auto render = MakeRenderService(rc, renderError);
  auto engine = std::make_unique<Engine>(config);
  InputServiceConfig inputConfig;
  if (o.gyro) {
    inputConfig.platform = RuntimePlatform::Android;
    inputConfig.hostPlatform = RuntimePlatform::LinuxPlayer;
    inputConfig.gyro = true;
  }
  engine->AddService(std::make_unique<InputService>(std::move(backend), inputConfig));
  engine->AddService(std::move(render));
  UiService::Install(*engine);
  // As the difficulty slider stores it.
  constexpr float kFactors[] = {0.7f, 1.0f, 1.3f, 1.6f};
  PrefKeys::DifficultyRawdata.Set(static_cast<float>(o.difficulty));
  PrefKeys::Difficulty.Set(kFactors[o.difficulty]);
  if (!engine->LoadSceneNow(o.scene)) {
    result.why = "cannot load " + o.scene + (log.Lines().empty() ? "" : ": " + log.Lines().back().text);
    return result;
  }

  char header[320];
  if (o.human) {
    std::snprintf(header, sizeof header,
                  "# Proof run of %s, recorded by tools/autopilot in human mode (reaction %.2f s, decisions every %.2f s "
                  "or slower, keys held and left at least %.2f s)%s along the route ",
                  o.scene.c_str(), o.reaction, o.decide, o.minHold,
                  o.gyro ? " on a phone tilted with the arrow keys (--platform android --gyro)" : "");
  } else {
    std::snprintf(header, sizeof header, "# Proof run of %s, recorded by tools/autopilot in machine mode along the route ",
                  o.scene.c_str());
  }
  std::string along = o.routeText;
  if (!o.segments.empty()) along = "of each segment, with --seed " + std::to_string(o.seed);
  result.script = {header + along + (o.actionsText.empty() ? "" : " with the actions " + o.actionsText)};
  auto send = [&](bool down, const char* key) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = Input::KeyFromName(key);
    keys->Push(e, 0);
    result.script.push_back(std::to_string(keys->NextFrame()) + (down ? " key_down " : " key_up ") + key);
  };
  // A phone's finger, in the middle of the screen: it starts the run and dismisses a tutorial panel.
  bool fingerDown = false;
  long fingerSince = -1000000;
  auto finger = [&](bool down) {
    InputEvent e;
    e.type = down ? InputEventType::TouchBegin : InputEventType::TouchEnd;
    e.x = 640;
    e.y = 360;
    keys->Push(e, 0);
    result.script.push_back(std::to_string(keys->NextFrame()) + (down ? " touch_begin 0 640 360" : " touch_end 0 640 360"));
    fingerDown = down;
    fingerSince = keys->NextFrame();
  };
  if (o.gyro) finger(true);
  else send(true, "j");

  const int delay = o.human ? Frames(o.reaction) : 0;
  const int every = o.human ? std::max(1, Frames(o.decide)) : 1;
  const int shortest = o.human ? Frames(o.minHold) : 1;
  std::deque<Sight> seen;  // the last `delay` + 1 frames, oldest first
  const char* held = nullptr;  // the steering key down, if any
  long releaseAt = 0, lastRelease = -1000000, lastChange = -1000000;
  auto change = [&](const char* key, bool down, long frame) {
    send(down, key);
    lastChange = frame;
    if (!down) lastRelease = frame;
  };
  Vector3 last;
  std::uint64_t body = 0;  // the body being steered
  const std::vector<Waypoint>* segmentRoute = &route;
  float segmentX = 0;
  const bool trace = std::getenv("AUTOPILOT_TRACE") != nullptr;
  // The tapped keys (J, the skill key): down since, up since; J is down from the first frame.
  const std::string skillKey = ToLower(PrefKeys::SkillKey.Get("j"));
  struct Tap {
    bool down = false;
    long since = -1000000;
  };
  std::map<std::string, Tap> taps;
  if (!o.gyro) taps["j"] = {true, 0};
  const PathOffsets offsets(FindObjectOfType<BezierPath>());
  const std::string flyKey = ToLower(PrefKeys::FlyKey.Get("k"));
  bool flying = false;  // the fly key is down
  long flyChange = -1000000;
  std::deque<bool> flownFrames;  // the fly key in each frame since the sight acted on
  std::size_t nextAction = 0;
  const LevelManager* level = FindObjectOfType<LevelManager>();
  const bool bursts = level && level->LevelCategoryCode == 1;
  const std::string forwardKey = ToLower(PrefKeys::ForwardKey.Get("w"));
  const std::string dismissKey = "return";
  long panelSince = -1;
  auto tap = [&](const std::string& key, bool down, long frame) {
    send(down, key.c_str());
    taps[key] = {down, frame};
  };
  for (long f = 0; f < o.frames; ++f) {
    const long frame = keys->NextFrame();
    if (held && frame >= releaseAt) {
      change(held, false, frame);
      held = nullptr;
    }
    // Taps end after the shortest hold; J, held to start, goes once the run is under way on a
    // course whose actions need it.
    const PlayerMovement* movement = FindObjectOfType<PlayerMovement>();
    const bool started = movement && movement->GameStarted;
    if (fingerDown && started && frame - fingerSince >= shortest) finger(false);
    for (auto& [key, t] : taps) {
      const bool mayGo = key != "j" || (!actions.empty() && (started || t.since > 0));
      if (t.down && frame - t.since >= shortest && mayGo) tap(key, false, frame);
    }
    // A tutorial panel holds the cube: read it, then dismiss it; nothing else meanwhile.
    const TutorialManager* tutorial = FindObjectOfType<TutorialManager>();
    const bool panelUp = tutorial && tutorial->IsTutorialEnabled;
    if (trace && panelUp && panelSince < 0) std::fprintf(stderr, "frame %ld: tutorial panel up at z=%.2f\n", f, last.z);
    panelSince = !panelUp ? -1 : panelSince < 0 ? frame : panelSince;
    if (panelUp) {
      const bool read = frame - panelSince >= delay + Frames(kReadPanel);
      const Tap& t = taps[dismissKey];
      if (o.gyro && read && !fingerDown && frame - fingerSince >= shortest) finger(true);
      else if (!o.gyro && read && !t.down && frame - t.since >= shortest) tap(dismissKey, true, frame);
    } else if (bursts && started && f % every == 0) {
      const Tap& t = taps[forwardKey];
      if (!t.down && frame - t.since >= shortest) tap(forwardKey, true, frame);
    }
    if (SceneObject* p = SceneObject::FindWithTag("Player")) {
      // A random portal hands over to another body: what was seen of the last one is no use, and
      // the new one is watched for a reaction time before anything is pressed.
      if (p->InstanceId() != body) {
        if (body != 0) {
          seen.clear();
          lastChange = frame;
        }
        body = p->InstanceId();
        segmentRoute = &route;
        segmentX = 0;
        const Transform* segment = p->transform.Parent();
        for (const SegmentRoute& sr : o.segments) {
          if (segment && segment->Owner()->Name() == sr.name) {
            segmentRoute = &sr.route;
            segmentX = segment->Position().x;
          }
        }
      }
      Sight now{p->transform.Position(), {}};
      if (auto* rb = p->GetComponent<RigidBody>()) now.velocity = rb->Velocity(), now.drag = rb->Drag();
      for (PlayerMovementSuper* c : p->GetComponents<PlayerMovementSuper>())
        if (c->Enabled()) {
          now.push = c->ConvertToForceIndex(c->SideForce) * Time::FixedDeltaTime();
          now.lift = c->ConvertToForceIndex(c->FlyForce) * Time::FixedDeltaTime();
        }
      if (auto* gyro = p->GetComponent<PlayerMovementMobileGyro>()) {
        now.tilt = gyro->currentCriticalAngle;
        now.tiltSpeed = gyro->ConvertToForceIndex(gyro->maxSideVelocity / 20) * gyro->sideVelocityFactor;
      }
      last = now.position;
      seen.push_back(now);
      while (static_cast<int>(seen.size()) > delay + 1) seen.pop_front();

      // The next action, once the cube was seen where it is due.
      if (!panelUp && nextAction < actions.size() && f % every == 0 && seen.front().position.z >= actions[nextAction].z) {
        const std::string key = actions[nextAction].what == "skill" ? skillKey : "j";
        const Tap& t = taps[key];
        if (!t.down && frame - t.since >= shortest) {
          tap(key, true, frame);
          ++nextAction;
        }
      }

      // Height: hold the fly key while the cube, as seen and carried on, is below where the route
      // wants it, let go while it is above; each state held at least the shortest time.
      if (f % every == 0 && frame - flyChange >= shortest) {
        const Sight& s = seen.front();
        const float target = TargetY(route, s.position.z + o.lookahead);
        const float g = -Physics::Gravity().y;
        const float drag = std::max(s.drag, 0.5f);
        float ahead = s.position.y, v = s.velocity.y;
        for (bool down : flownFrames) Carry(ahead, v, (down ? s.lift : -s.lift) - g, drag, kFrameTime);
        Carry(ahead, v, (flying ? s.lift : -s.lift) - g, drag, kFlyAnticipation);
        bool want = flying;
        if (std::isnan(target)) want = false;
        else if (ahead < target - kFlyBand) want = true;
        else if (ahead > target + kFlyBand) want = false;
        if (want != flying) {
          flying = want;
          flyChange = frame;
          send(want, flyKey.c_str());
        }
      }

      // Tap and watch: a person presses a key for as long as the error seen seems to need, then
      // waits until the press shows before judging again.
      const bool watching = frame - lastChange <= delay;
      if (o.gyro && !panelUp && f % every == 0 && !held && !watching && frame - lastRelease >= shortest && now.tiltSpeed > 0) {
        // Where the cube is now: where it was seen, moved on by the tilts held since (the player's
        // own hand), against where the route wants it a little further on.
        const Sight& s = seen.front();
        float x = s.position.x;
        for (std::size_t i = 1; i < seen.size(); ++i) x += TiltSpeed(seen[i]) * kFrameTime;
        const float error = TargetX(route, s.position.z + o.lookahead) - x;
        const float wanted = std::clamp(error * kTiltGain, -kTiltSpeed, kTiltSpeed);
        const float turn = static_cast<float>(60.0 * std::atanh(std::clamp(wanted / now.tiltSpeed, -0.99f, 0.99f)));
        const float more = turn - now.tilt;
        if (std::fabs(more) >= 0.5f * static_cast<float>(shortest)) {
          const int length = std::clamp(static_cast<int>(std::lround(std::fabs(more))), shortest, Frames(0.5f));
          held = more > 0 ? "right" : "left";
          releaseAt = frame + length;
          change(held, true, frame);
        }
        if (trace)
          std::fprintf(stderr, "frame %ld z=%.2f x=%.2f seen x=%.2f tilt=%.1f error=%.2f%s%s\n", f, now.position.z,
                       now.position.x, s.position.x, now.tilt, error, held ? " press " : "", held ? held : "");
      } else if (!o.gyro && !panelUp && f % every == 0 && !held && !watching && frame - lastRelease >= shortest && now.push > 0) {
        const Sight& s = seen.front();
        const float drag = std::max(s.drag, 0.5f);
        // Where the drift seen coasts out against the drag, against where the route wants the cube a
        // little further on from where it was seen.
        const float stop = s.position.x + s.velocity.x / drag;
        const float aheadZ = s.position.z + o.lookahead;
        const float error = TargetX(*segmentRoute, aheadZ) + segmentX + offsets.At(aheadZ) - stop;
        // A press of t seconds moves the cube push·t / drag in the end; the shortest press moves it
        // this much, so smaller errors are left alone.
        const float perSecond = now.push / drag;
        if (std::fabs(error) > 0.5f * perSecond * std::max(shortest, 1) * kFrameTime) {
          const int length = std::clamp(Frames(std::fabs(error) / perSecond), shortest, Frames(0.5f));
          held = error > 0 ? "d" : "a";
          releaseAt = frame + length;
          change(held, true, frame);
        }
        if (trace)
          std::fprintf(stderr, "frame %ld z=%.2f x=%.2f y=%.2f seen x=%.2f vx=%.2f error=%.2f%s%s\n", f, now.position.z,
                       now.position.x, now.position.y, s.position.x, s.velocity.x, error, held ? " press " : "", held ? held : "");
      }
    }
    flownFrames.push_back(flying);
    while (static_cast<int>(flownFrames.size()) > delay) flownFrames.pop_front();
    int before = log.Count("WhiteFadeIn!");
    engine->RunFrame(kFrameTime);
    if (log.Count("WhiteFadeIn!") > before) {
      char why[128];
      std::snprintf(why, sizeof why, "died near z=%.1f x=%.1f y=%.1f (frame %ld)", last.z, last.x, last.y, f);
      result.why = why;
      if (trace) {
        // What was near: the deadly objects within a few units.
        for (const char* tag : {"Obstacle", "NonFreezingObstacle"}) {
          for (SceneObject* o : SceneObject::FindAllWithTag(tag)) {
            const Vector3 p = o->transform.Position();
            if (Vector3::Distance(p, last) < 6)
              std::fprintf(stderr, "  near: %s at (%.1f, %.1f, %.1f)\n", o->Path().c_str(), p.x, p.y, p.z);
          }
        }
      }
      break;
    }
    if (log.Contains("Game Won")) {
      result.won = true;
      result.frames = f + 1;
      if (const GameUI* hud = FindObjectOfType<GameUI>(); hud && hud->Timing) {
        result.limit = hud->Limited_Time;
        result.spare = hud->Limited_Time - hud->timepassed;
      }
      // Where the win lies, so a check can stop a replay there and compare what comes after.
      result.script.insert(result.script.begin() + 1, "# Game Won after " + std::to_string(result.frames) + " frames");
      break;
    }
  }
  if (!result.won && result.why.empty()) result.why = "no win within " + std::to_string(o.frames) + " frames";
  engine.reset();
  std::filesystem::remove(prefs);
  return result;
}

bool ReadCourse(const std::string& path, Options& o) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "autopilot: cannot read %s\n", path.c_str());
    return false;
  }
  nlohmann::json course = nlohmann::json::parse(in, nullptr, false);
  if (course.is_discarded() || !course.is_object()) {
    std::fprintf(stderr, "autopilot: %s is not a JSON object\n", path.c_str());
    return false;
  }
  if (o.scene.empty() && course.contains("name") && course["name"].is_string()) o.scene = course["name"];
  if (o.routeText.empty() && course.contains("route") && course["route"].is_string()) o.routeText = course["route"];
  if (o.actionsText.empty() && course.contains("actions") && course["actions"].is_string()) o.actionsText = course["actions"];
  if (course.contains("random") && course["random"].is_object()) {
    const nlohmann::json& random = course["random"];
    std::vector<nlohmann::json> segments = {random.value("start", nlohmann::json::object())};
    for (const auto& s : random.value("pool", nlohmann::json::array())) segments.push_back(s);
    segments.push_back(random.value("end", nlohmann::json::object()));
    for (const auto& s : segments) {
      SegmentRoute sr{s.value("name", ""), {}};
      if (!ParseRoute(s.value("route", "0:0"), sr.route)) {
        std::fprintf(stderr, "autopilot: %s: segment %s has a bad route\n", path.c_str(), sr.name.c_str());
        return false;
      }
      o.segments.push_back(std::move(sr));
    }
    if (o.routeText.empty()) o.routeText = "0:0";
  }
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: autopilot (--course FILE | --scene NAME --route \"z:x,...\" [--actions \"z:skill|j,...\"])\n"
               "                 (--out FILE [--lost FILE] | --figure)\n"
               "                 [--data DIR] [--frames N] [--lookahead Z] [--mode human|machine]\n"
               "                 [--reaction S] [--decide S] [--min-hold S] [--difficulty 0|1|2|3] [--gyro]\n"
               "                 [--seed N]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string course;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--figure") {
      o.figure = true;
      continue;
    }
    if (a == "--gyro") {
      o.gyro = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    char* end = nullptr;
    auto number = [&]() {
      float n = std::strtof(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || !std::isfinite(n)) {
        std::fprintf(stderr, "autopilot: %s needs a number, not '%s'\n", a.c_str(), v.c_str());
        std::exit(2);
      }
      return n;
    };
    if (a == "--data") o.data = v;
    else if (a == "--course") course = v;
    else if (a == "--scene") o.scene = v;
    else if (a == "--route") o.routeText = v;
    else if (a == "--actions") o.actionsText = v;
    else if (a == "--out") o.out = v;
    else if (a == "--lost") o.lost = v;
    else if (a == "--frames") o.frames = static_cast<long>(number());
    else if (a == "--lookahead") o.lookahead = number();
    else if (a == "--reaction") o.reaction = number();
    else if (a == "--decide") o.decide = number();
    else if (a == "--min-hold") o.minHold = number();
    else if (a == "--difficulty" && (v == "0" || v == "1" || v == "2" || v == "3")) o.difficulty = v[0] - '0';
    else if (a == "--seed" && !v.empty() && std::isdigit(static_cast<unsigned char>(v[0])) &&
             (o.seed = std::strtoull(v.c_str(), &end, 10), *end == '\0')) {
    }
    else if (a == "--mode" && (v == "human" || v == "machine")) o.human = v == "human";
    else {
      std::fprintf(stderr, "autopilot: unknown option or value %s %s\n", a.c_str(), v.c_str());
      return 2;
    }
  }
  if (!course.empty() && !ReadCourse(course, o)) return 2;
  std::vector<Waypoint> route;
  std::vector<Action> actions;
  if (o.scene.empty() || (o.out.empty() && !o.figure) || !ParseRoute(o.routeText, route) ||
      !ParseActions(o.actionsText, actions))
    return Usage();
  if (o.figure && !o.human) {
    std::fprintf(stderr, "autopilot: --figure measures reactions, so it plays in human mode\n");
    return 2;
  }
  if (o.human && (o.reaction < kHumanReaction || o.decide < kHumanDecide || o.minHold < kHumanMinHold)) {
    std::fprintf(stderr, "autopilot: a person reacts in %.2f s or more, decides every %.2f s or slower and holds a key "
                 "%.2f s or more; use --mode machine for less\n", kHumanReaction, kHumanDecide, kHumanMinHold);
    return 2;
  }
  Log::SetStderr(false);

  if (o.figure) {
    float slowest = -1;
    Outcome lost;
    for (int ms = static_cast<int>(std::lround(kHumanReaction * 1000)); ms <= 1000; ms += 10) {
      Options tryIt = o;
      tryIt.reaction = ms / 1000.0f;
      Outcome r = Play(tryIt, route, actions);
      if (!r.won) {
        lost = r;
        break;
      }
      slowest = tryIt.reaction;
    }
    if (slowest < 0) {
      std::printf("%s: not won even at %.2f s (%s)\n", o.scene.c_str(), kHumanReaction, lost.why.c_str());
      return 1;
    }
    std::printf("%s: %.2f s (at %.2f s: %s)\n", o.scene.c_str(), slowest, slowest + 0.01f,
                lost.why.empty() ? "not tried" : lost.why.c_str());
    return 0;
  }

  Outcome r = Play(o, route, actions);
  if (!r.won && !o.lost.empty()) {
    // What was pressed up to the loss, to replay and see where it went wrong.
    std::ofstream lost(o.lost);
    for (const std::string& l : r.script) lost << l << "\n";
  }
  if (!r.won) {
    std::fprintf(stderr, "autopilot: %s: %s\n", o.scene.c_str(), r.why.c_str());
    return 1;
  }
  std::ofstream out(o.out);
  for (const std::string& l : r.script) out << l << "\n";
  if (!out) {
    std::fprintf(stderr, "autopilot: cannot write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("autopilot: won %s in %ld frames; wrote %s\n", o.scene.c_str(), r.frames, o.out.c_str());
  if (r.limit > 0) {
    std::printf("autopilot: %.2f s of the %.2f s limit to spare (%.0f %%)\n", r.spare, r.limit, 100 * r.spare / r.limit);
  }
  return 0;
}
