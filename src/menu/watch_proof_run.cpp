/*
 * Ties a level button to the recorded run of its course. Each update compares the button's scene
 * index with the last one handled and, on a change, shows or hides Watch by whether a recording
 * resolves. A click looks up scene and recording afresh, then starts this program again as a
 * separate process with arguments for that run.
 */
#include "menu/watch_proof_run.h"

#include "audio/audio_manager.h"
#include "core/hub.h"
#include "core/pref_key.h"
#include "menu/level_button.h"
#include "platform/core/process.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"

void WatchProofRun::Describe(Fields& f) {
  f.Field("Watch", Watch);
  f.Method("WatchIt", &WatchProofRun::WatchIt);
}

void WatchProofRun::OnStart() {
  Button* button = Watch ? Watch->GetComponent<Button>() : nullptr;
  if (!button) return;
  button->onClick.AddListener([self = Ref<WatchProofRun>(this)] {
    if (self) self->WatchIt();
  });
}

// The level pages write the button's scene index after the pages are made: follow it.
void WatchProofRun::OnUpdate() {
  const LevelButton* level = GetComponent<LevelButton>();
  if (!Watch || !level || level->Level == shownFor_) return;
  // Stored before the lookup, so the resource search runs once per index change and not each
  // frame. A Level of -1 equals the starting value and leaves Watch as it was.
  shownFor_ = level->Level;
  const std::string scene = Scene();
  Watch->SetActive(!scene.empty() && ProofRunOf(scene).has_value());
}

std::optional<WatchProofRun::Run> WatchProofRun::ProofRunOf(const std::string& scene) {
  // The plain recording wins when both exist; the seeded one is tried only after it fails to
  // resolve.
  if (auto plain = Resources::Resolve("Replays/" + scene, {".input"})) return Run{*plain, ""};
  if (auto seeded = Resources::Resolve("Replays/" + scene + ".seed1", {".input"})) return Run{*seeded, "1"};
  return std::nullopt;
}

std::string WatchProofRun::Scene() const {
  const LevelButton* level = GetComponent<LevelButton>();
  const auto& list = SceneManager::SceneList();
  // An index outside the scene list gives an empty name, which keeps the button hidden.
  if (!level || level->Level < 0 || level->Level >= static_cast<int>(list.size())) return {};
  return list[level->Level];
}

void WatchProofRun::WatchIt() {
  const std::string scene = Scene();
  const auto replay = ProofRunOf(scene);
  if (!replay) {
    Log::Warning("There is no proof run of '" + scene + "' to watch");
    return;
  }
  std::error_code ec;
  // Absolute paths stay valid whatever directory the new process runs in, and the overload taking
  // ec reports a failure there instead of throwing.
  std::vector<std::string> args = {"--watch", std::filesystem::absolute(replay->file, ec).string(), "--scene", scene,
                                   "--data", std::filesystem::absolute(Resources::Root(), ec).string()};
  if (!replay->seed.empty()) args.insert(args.end(), {"--seed", replay->seed});
  const std::filesystem::path prefs = PrefKeys::StoreFile();
  if (!prefs.empty()) args.insert(args.end(), {"--prefs", prefs.string()});
  std::string error;
  if (!Process::StartSelf(args, &error)) {
    Log::Warning("Cannot start watching the proof run of " + scene + ": " + error);
    return;
  }
  if (AudioManager* audio = Hub::MenuAudio()) audio->PlayClickUI();
  Log::Info("Watching the proof run of " + scene);
}
