/*
 * Drives the current scene through time. A frame advances the clocks, lets services take in input,
 * runs as many fixed physics steps as the elapsed game time covers, then updates, renders and
 * cleans up. Loads asked for through RequestLoad are only noted and are carried out at the frame's
 * end, when the hooks have finished with the old scene. The facade functions at the bottom read
 * and change the state of the current engine.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/hook_guard.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_list.h"

namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineConfig config) : config_(std::move(config)), prefs_(std::make_unique<PrefsStore>()) {
  // Engines nest: the newest becomes current and its destructor hands the role back, so they must
  // be destroyed in reverse order of construction.
  previous_ = g_current;
  g_current = this;
  Resources::SetRoot(config_.dataRoot);
  if (config_.seed) RandomSeeding::Seed(*config_.seed);
  std::filesystem::path file = config_.prefsFile.empty() ? PrefsStore::DefaultFile() : config_.prefsFile;
  prefs_->Open(file);
  Prefs::Bind(prefs_.get());
  scene_ = std::make_unique<Scene>("Untitled", -1);
}

Engine::~Engine() {
  if (scene_) {
    // Services hear of the unload while the scene is still whole, so they can drop what they hold
    // from it.
    ForServices([&](EngineService& s) { s.SceneUnloading(*scene_); });
    scene_->TearDown();
    scene_.reset();
  }
  // Services may still talk to the scene-less engine while they shut down.
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->reset();
  services_.clear();
  prefs_->Flush();
  // Another store may have been bound since; only this engine's own is unbound.
  if (Prefs::Current() == prefs_.get()) Prefs::Bind(nullptr);
  g_current = previous_;
}

void Engine::AddService(std::unique_ptr<EngineService> service) {
  services_.push_back(std::move(service));
  // A stable sort keeps services of equal Order in the sequence they were added.
  std::stable_sort(services_.begin(), services_.end(),
                   [](const std::unique_ptr<EngineService>& a, const std::unique_ptr<EngineService>& b) {
                     return a->Order() < b->Order();
                   });
}

template <class Fn>
void Engine::ForServices(Fn&& fn) {
  for (std::size_t i = 0; i < services_.size(); ++i) fn(*services_[i]);
}

const std::vector<std::string>& Engine::SceneList() {
  if (!sceneList_) {
    auto list = LoadSceneList();
    // A list that fails to load is cached as empty, so it is not read again.
    sceneList_ = list ? *list : std::vector<std::string>{};
  }
  return *sceneList_;
}

int Engine::IndexOfScene(std::string_view name) {
  const auto& list = SceneList();
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Scene& Engine::NewEmptyScene(std::string name) {
  if (scene_) {
    ForServices([&](EngineService& s) { s.SceneUnloading(*scene_); });
    scene_->TearDown();
  }
  scene_ = std::make_unique<Scene>(std::move(name), -1);
  sceneLoadTime = gameTime;
  ForServices([&](EngineService& s) { s.SceneLoaded(*scene_); });
  return *scene_;
}

bool Engine::SwapInScene(std::string_view name, int buildIndex) {
  // The new scene is built completely before the current one is touched, so a failed build leaves
  // the game running where it was.
  auto next = std::make_unique<Scene>(std::string(name), buildIndex);
  std::string error;
  if (!SceneLoader::BuildScene(*next, name, error)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: " + error);
    return false;
  }
  if (scene_) {
    ForServices([&](EngineService& s) { s.SceneUnloading(*scene_); });
    scene_->TearDown();
    scene_.reset();
  }
  scene_ = std::move(next);
  sceneLoadTime = gameTime;
  // Runs only once scene_ and sceneLoadTime are set, so code activated here sees the new scene as
  // current and a time since load of 0.
  scene_->ActivateAll();
  ForServices([&](EngineService& s) { s.SceneLoaded(*scene_); });
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) { return SwapInScene(name, IndexOfScene(name)); }

void Engine::RequestLoad(std::string_view name) {
  pendingLoadName_ = std::string(name);
  // Drops the index of an earlier request, which would otherwise be paired with this name; the
  // last request wins.
  pendingLoadIndex_.reset();
}

void Engine::RequestLoad(int buildIndex) {
  const auto& list = SceneList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: the scene list has " + std::to_string(list.size()) + " scenes");
    return;
  }
  pendingLoadName_ = list[buildIndex];
  pendingLoadIndex_ = buildIndex;
}

void Engine::RunFrame(float unscaledDt) {
  ++frameCount;
  unscaledDeltaTime = unscaledDt;
  frameDeltaTime = unscaledDt * timeScale;
  deltaTime = frameDeltaTime;
  gameTime += frameDeltaTime;
  realTime += unscaledDt;

  ForServices([&](EngineService& s) { s.BeginFrame(unscaledDt); });

  accumulator_ += frameDeltaTime;
  int steps = 0;
  // Leftover time carries over: at a fixed step of 0.02, a frame of 0.05 runs two steps and keeps
  // 0.01, and the next 0.05 runs three. The small tolerance stops rounding from delaying a step
  // that is due.
  while (fixedDeltaTime > 0 && accumulator_ + 1e-7 >= fixedDeltaTime) {
    if (steps == config_.maxPhysicsStepsPerFrame) {
      // With the default limit of 8 and a step of 0.02, a 0.5 s frame simulates 0.16 s and drops
      // 0.34 s, although gameTime has advanced by the full 0.5.
      accumulator_ = 0;  // a stall: drop the backlog rather than spiral
      break;
    }
    accumulator_ -= fixedDeltaTime;
    PhysicsStep();
    ++steps;
  }

  UpdatePhase();

  for (SceneSystem* s : scene_->Systems()) s->BeforeRender();
  ForServices([&](EngineService& s) { s.Render(*scene_); });

  EndOfFrame();
}

void Engine::RenderOnly() {
  for (SceneSystem* s : scene_->Systems()) s->BeforeRender();
  ForServices([&](EngineService& s) { s.Render(*scene_); });
}

void Engine::PhysicsStep() {
  Scene& s = *scene_;
  inPhysicsStep = true;
  // Time::DeltaTime reports the fixed step while physics hooks run; the frame's value is put back
  // at the end.
  deltaTime = fixedDeltaTime;
  ++s.physicsSteps_;
  s.RunPendingStarts();
  s.ForEachLive([](Component& c) { RunGuarded(c, "OnPhysicsStep", [&] { c.OnPhysicsStep(); }); });
  for (std::size_t i = 0; i < s.Systems().size(); ++i) s.Systems()[i]->PhysicsStep(fixedDeltaTime);
  s.ResumeRoutines(WaitKind::PhysicsStep);
  inPhysicsStep = false;
  deltaTime = frameDeltaTime;
}

// The order matters to components: OnLateUpdate comes after the updates, scheduled calls, resumed
// routines and systems, so it can build on their results for this frame.
void Engine::UpdatePhase() {
  Scene& s = *scene_;
  s.RunPendingStarts();
  s.ForEachLive([](Component& c) { RunGuarded(c, "OnUpdate", [&] { c.OnUpdate(); }); });
  s.RunDueCalls();
  s.ResumeRoutines(WaitKind::NextFrame);
  for (std::size_t i = 0; i < s.Systems().size(); ++i) s.Systems()[i]->AfterUpdate(frameDeltaTime);
  s.ForEachLive([](Component& c) { RunGuarded(c, "OnLateUpdate", [&] { c.OnLateUpdate(); }); });
}

void Engine::EndOfFrame() {
  scene_->ProcessDestroys(false);
  scene_->CompactLive();
  prefs_->Flush();
  ForServices([&](EngineService& s) { s.EndFrame(); });
  if (pendingLoadName_) {
    std::string name = *pendingLoadName_;
    int index = pendingLoadIndex_.value_or(IndexOfScene(name));
    // Cleared before the swap, so a load requested by the new scene's own hooks is kept for the
    // end of the next frame.
    pendingLoadName_.reset();
    pendingLoadIndex_.reset();
    SwapInScene(name, index);
  }
}

// ---- facades ----

namespace {
Engine* E() { return Engine::Current(); }
}  // namespace

float Time::DeltaTime() { return E() ? E()->deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return E() ? E()->unscaledDeltaTime : 0.0f; }
double Time::GameTime() { return E() ? E()->gameTime : 0.0; }
double Time::TimeSinceLevelLoad() { return E() ? E()->gameTime - E()->sceneLoadTime : 0.0; }
double Time::RealtimeSinceStartup() { return E() ? E()->realTime : 0.0; }
float Time::TimeScale() { return E() ? E()->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (!E()) return;
  // Written as a negation so that NaN is refused as well. Zero is allowed: game time stands still
  // and no physics time builds up.
  if (!(scale >= 0)) {
    Log::Error("Time.timeScale is out of range: it must be 0 or more");
    return;
  }
  E()->timeScale = scale;
}
float Time::FixedDeltaTime() { return E() ? E()->fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
  if (!E()) return;
  if (!(seconds > 0)) {
    Log::Error("Time.fixedDeltaTime must be more than 0");
    return;
  }
  E()->fixedDeltaTime = seconds;
}
std::int64_t Time::FrameCount() { return E() ? E()->frameCount : 0; }
bool Time::InPhysicsStep() { return E() && E()->inPhysicsStep; }

void SceneManager::LoadScene(std::string_view name) {
  if (E()) E()->RequestLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
  if (E()) E()->RequestLoad(buildIndex);
}
bool SceneManager::CanLoadScene(std::string_view name) {
  // Looks only for the scene file; its contents may still fail to build.
  return Resources::Resolve("Scenes/" + std::string(name), {".scene.json"}).has_value();
}
bool SceneManager::CanLoadScene(int buildIndex) {
  const auto& list = SceneList();
  return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) && CanLoadScene(list[buildIndex]);
}
std::string SceneManager::ActiveSceneName() { return E() && E()->ActiveScene() ? E()->ActiveScene()->Name() : ""; }
int SceneManager::ActiveSceneIndex() { return E() && E()->ActiveScene() ? E()->ActiveScene()->BuildIndex() : -1; }
const std::vector<std::string>& SceneManager::SceneList() {
  // A static empty list, because the function returns a reference even when there is no engine.
  static const std::vector<std::string> none;
  return E() ? E()->SceneList() : none;
}
int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(SceneList().size()); }

void Application::Quit() {
  if (E()) E()->RequestQuit();
}
bool Application::IsQuitting() { return E() && E()->QuitRequested(); }
