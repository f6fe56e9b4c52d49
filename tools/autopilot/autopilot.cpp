// Plays a course headless the way runcube --headless does, steering the cube along a route of
// (z, x) waypoints with the a and d keys while J is held, and writes what it pressed as an input
// script. Replaying that script with runcube gives the same run, so the script is the course's
// proof that it can be won.
//
//   autopilot --data data --scene Normal3 --route "0:0,40:-3,80:2" --out data/Replays/Normal3.input
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/core/core.h"
#include "platform/engine_types.h"
#include "platform/input/input_service.h"
#include "platform/input/scripted_input_backend.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_service.h"
#include "platform/ui/ui_service.h"

namespace {
struct Waypoint {
  float z, x;
};

bool ParseRoute(const std::string& text, std::vector<Waypoint>& out) {
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) {
    auto colon = item.find(':');
    if (colon == std::string::npos) return false;
    out.push_back({std::stof(item.substr(0, colon)), std::stof(item.substr(colon + 1))});
  }
  return !out.empty();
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
}  // namespace

int main(int argc, char** argv) {
  std::string data = "data", scene, routeText, out;
  long frames = 20000;
  float lookahead = 3.0f;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--data") data = v;
    else if (a == "--scene") scene = v;
    else if (a == "--route") routeText = v;
    else if (a == "--out") out = v;
    else if (a == "--frames") frames = std::stol(v);
    else if (a == "--lookahead") lookahead = std::stof(v);
    else {
      std::fprintf(stderr, "autopilot: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  std::vector<Waypoint> route;
  if (scene.empty() || out.empty() || !ParseRoute(routeText, route)) {
    std::fprintf(stderr, "usage: autopilot --data DIR --scene NAME --route \"z:x,...\" --out FILE [--frames N]\n");
    return 2;
  }

  Log::SetStderr(false);
  LogCapture log;
  auto prefs = std::filesystem::temp_directory_path() / ("autopilot-" + scene + ".json");
  std::filesystem::remove(prefs);
  RegisterEngineTypes();
  RegisterGameTypes();
  EngineConfig config;
  config.dataRoot = data;
  config.prefsFile = prefs;
  config.seed = 0;  // what runcube --headless uses without --seed
  auto backend = std::make_unique<ScriptedInputBackend>();
  ScriptedInputBackend* keys = backend.get();
  std::string renderError;
  RenderConfig rc;
  rc.headless = true;
  auto render = MakeRenderService(rc, renderError);
  Engine engine(config);
  engine.AddService(std::make_unique<InputService>(std::move(backend)));
  engine.AddService(std::move(render));
  UiService::Install(engine);
  if (!engine.LoadSceneNow(scene)) {
    std::fprintf(stderr, "autopilot: cannot load %s\n%s", scene.c_str(), log.Lines().empty() ? "" : log.Lines().back().text.c_str());
    return 1;
  }

  std::vector<std::string> script{"# Proof run of " + scene + ", recorded by tools/autopilot along the route " + routeText,
                                  "0 key_down j"};
  auto push = [&](const char* what, const char* key) {
    InputEvent e;
    e.type = std::string(what) == "key_down" ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = Input::KeyFromName(key);
    keys->Push(e, 0);
    script.push_back(std::to_string(keys->NextFrame()) + " " + what + " " + key);
  };
  {
    InputEvent j;
    j.type = InputEventType::KeyDown;
    j.key = Input::KeyFromName("j");
    keys->Push(j, 0);
  }
  bool left = false, right = false;
  Vector3 last;
  int deaths = 0;
  for (long f = 0; f < frames; ++f) {
    if (SceneObject* p = SceneObject::FindWithTag("Player")) {
      Vector3 pos = p->transform.Position();
      last = pos;

      float vx = 0;
      if (auto* rb = p->GetComponent<RigidBody>()) vx = rb->Velocity().x;
      if (std::getenv("AUTOPILOT_TRACE") && f % 15 == 0)
        std::fprintf(stderr, "frame %ld z=%.2f x=%.2f vx=%.2f\n", f, pos.z, pos.x, vx);
      float error = TargetX(route, pos.z + lookahead) - (pos.x + vx * 0.25f);
      bool wantRight = error > 0.15f, wantLeft = error < -0.15f;
      if (wantRight != right) push(wantRight ? "key_down" : "key_up", "d"), right = wantRight;
      if (wantLeft != left) push(wantLeft ? "key_down" : "key_up", "a"), left = wantLeft;
    }
    int before = log.Count("WhiteFadeIn!");
    engine.RunFrame(1.0f / 60.0f);
    if (log.Count("WhiteFadeIn!") > before) {
      ++deaths;
      std::fprintf(stderr, "autopilot: died near z=%.1f x=%.1f (frame %ld)\n", last.z, last.x, f);
      return 1;
    }
    if (log.Contains("Game Won")) {
      std::ofstream o(out);
      for (const std::string& l : script) o << l << "\n";
      std::printf("autopilot: won %s in %ld frames; wrote %s\n", scene.c_str(), f + 1, out.c_str());
      return 0;
    }
  }
  std::fprintf(stderr, "autopilot: no win within %ld frames\n", frames);
  return 1;
}
