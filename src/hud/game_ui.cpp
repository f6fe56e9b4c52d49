/*
 * Runs the in-level HUD. OnCreate finds the manager's components and decides whether the level is
 * timed; OnStart uses them for the record key, time limit and course length; OnUpdate turns the
 * player's z into a percentage and drives the text, clock, time-out and finish. Pausing and
 * continuing share timeBeforePause_, and the moves to another scene pass through ReadyToLeaveFor,
 * which checks the target before it resets time. GhostRun reads percentage, timepassed and
 * recorded from here, so the order in which they change matters outside the HUD too.
 */
#include "hud/game_ui.h"

#include <string>

#include "ads/advertise_manager.h"
#include "core/game_managrer.h"
#include "core/game_time.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "hud/level_complete_ui.h"
#include "hud/tutorial_manager.h"
#include "localisation/language_management.h"
#include "platform/input/input.h"
#include "platform/math/format.h"
#include "platform/ui/button.h"
#include "player/player_collision.h"

namespace {
constexpr std::string_view kMenuScene = "new_welcome";

void SetActiveIfSet(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.Get()) obj->SetActive(on);
}

void SetText(const Ref<Text>& t, std::string value) {
  if (Text* text = t.Get()) text->text = std::move(value);
}
}  // namespace

void GameUI::Describe(Fields& f) {
  f.Field("Player", Player);
  f.Field("score", score);
  f.Field("LevelText", LevelText);
  f.Field("StartPanel", StartPanel);
  f.Field("PausedPanel", PausedPanel);
  f.Field("StartLine", StartLine);
  f.Field("EndLine", EndLine);
  f.Field("PrefName", PrefName);
  f.Field("TimerDisplay", TimerDisplay);
  f.Field("Limited_Time", Limited_Time);
  f.Field("Timing", Timing);
  f.Field("enableText", enableText);
  f.Field("level", level);
  f.Field("percentage", percentage);
  f.Field("distance", distance);
  f.Field("IsPhone", IsPhone);
  f.Field("timepassed", timepassed);
  f.Field("recorded", recorded);
  f.Field("textmanager", textmanager);
  f.Field("levelmanager", levelmanager);
  f.Field("gamemanager", gamemanager);
  f.Field("advertiseManager", advertiseManager);
  f.Field("tutorialManager", tutorialManager);
  // The registered names are also used as strings: OnUpdate invokes "DisplayScore" and
  // HideButtonsThatGoNowhere compares with "NextLevel". Renaming one means changing those places
  // as well.
  f.Method("StartGame", &GameUI::StartGame);
  f.Method("GamePaused", &GameUI::GamePaused);
  f.Method("ContinueGame", &GameUI::ContinueGame);
  f.Method("ReturnToMenu", &GameUI::ReturnToMenu);
  f.Method("Restart", &GameUI::Restart);
  f.Method("DisplayScore", &GameUI::DisplayScore);
  f.Method("NextLevel", &GameUI::NextLevel);
}

void GameUI::OnCreate() {
  SceneObject* gm = Hub::GameManagerObject();
  gamemanager = gm;
  if (gm != nullptr) {
    tutorialManager = gm->GetComponent<TutorialManager>();
    textmanager = gm->GetComponent<LanguageManagement>();
    levelmanager = gm->GetComponent<LevelManager>();
    advertiseManager = gm->GetComponent<AdvertiseManager>();
  } else {
    Log::Warning("GameUI: no object named GameManager in this scene");
  }
  IsPhone = PrefKeys::DeviceIsPhone.Get(0) == 1;
  const LevelManager* lm = levelmanager.Get();
  // Without a level manager the code is -1, which matches neither timed code, so the level counts
  // as untimed.
  const int code = lm ? lm->LevelCategoryCode : -1;
  Timing = code == 1 || code == 2;
  if (Timing) {
    if (GameManagrer* manager = Hub::GameManager()) manager->PlayerDestructable = true;
  }
}

void GameUI::OnStart() {
  const LevelManager* lm = levelmanager.Get();
  const int code = lm ? lm->LevelCategoryCode : -1;
  const int chapter = lm ? lm->LevelChapter : 0;
  const int number = lm ? lm->LevelNumber : 0;
  timingRecord_ = PrefKeys::TimingRecord(code, chapter, number);
  PrefName = timingRecord_->Name();

  timepassed = 0;
  // The limit is overwritten in place, so running this twice would divide twice. A limit of 60 at
  // a usable difficulty of 1.5 becomes 40.
  Limited_Time = Limited_Time / GameTime::UsableDifficulty(PrefKeys::Difficulty.Get(1), "GameUI");

  if (!advertiseManager || !advertiseManager->isAdvEnabled) {
    SetActiveIfSet(StartPanel, true);
  }
  SetActiveIfSet(PausedPanel, false);

  Player = SceneObject::FindWithTag("Player");
  if (StartLine && EndLine) {
    // If a line is missing, distance keeps its earlier value; at the default 0, OnUpdate skips the
    // division and percentage stays as it was.
    distance = EndLine->Position().z - StartLine->Position().z;
  } else {
    Log::Warning("GameUI: the start line or the end line is not set");
  }

  // Needs Timing, which OnCreate has already set.
  HideButtonsThatGoNowhere();

  SetText(score, Hub::ShownText("readydisplay"));
  level = number;
  SetText(LevelText, Hub::ShownText("leveldisplay") + "  " + std::to_string(level));
}

void GameUI::OnUpdate() {
  // Progress along z only; a course of no length has no progress to show.
  if (StartLine && Player && distance != 0) {
    // With the start at z 10 and the end at z 210, distance is 200, and a player at z 60 has done
    // 25 percent. Behind the start it is negative and past the end it exceeds 100, so the display
    // code below limits it itself.
    percentage = (Player->transform.Position().z - StartLine->Position().z) / distance * 100.0f;
  }

  // While enableText is off, neither the clock nor the finish check runs.
  if (enableText) {
    if (Timing) {
      const TutorialManager* tutorial = tutorialManager.Get();
      // Once the finish is recorded the clock has stopped for good: the body rolls on off the end
      // and, on a timed course of code 1, is put back at its start.
      if (percentage <= 100 && !recorded && !(tutorial && tutorial->IsPausedTime)) {
        // The clock skips the frame in which the player is first seen past 100, so the time stored
        // below is the one reached in the last frame at or before the end line.
        timepassed += Time::DeltaTime();
      }
      if (timepassed >= Limited_Time) {
        SetText(score, Hub::ShownText("timeoutdisplay"));
        // With Immortal set, the time-out only changes the text and the player lives on.
        if (PrefKeys::Immortal.Get(0) == 0) {
          PlayerCollision* pc = Player ? Player->GetComponent<PlayerCollision>() : nullptr;
          if (pc != nullptr) pc->PlayerDeath();
        }
      } else {
        const std::string remaining = FormatNumber(Limited_Time - timepassed, "##.00");
        const int chapter = levelmanager ? levelmanager->LevelChapter : 0;
        // The last ten seconds are red whatever the chapter: with a limit of 60 the colour changes
        // at 50 s passed.
        if (timepassed >= Limited_Time - 10) {
          SetText(score, "<color=red>" + remaining + "</color>");
        } else if (chapter == 3) {
          SetText(score, "<color=white>" + remaining + "</color>");
        } else {
          SetText(score, "<color=black>" + remaining + "</color>");
        }
      }
    } else {
      if (percentage > 100) {
        SetText(score, "100%");
      } else if (percentage < 0) {
        SetText(score, "0%");
      } else {
        SetText(score, FormatNumber(percentage, "0") + "%");
      }
      // Set on every untimed frame, this keeps the block below from storing a time or opening the
      // timing result.
      recorded = true;
    }
    if (!recorded && percentage >= 100) {
      // The time is stored before recorded is raised, because GhostRun takes recorded as the sign
      // that the record can be read.
      if (timingRecord_) timingRecord_->Set(timepassed);
      Invoke("DisplayScore", 3);
      recorded = true;
    }
  }

  if (!IsPhone && Input::GetKey("escape")) GamePaused();
  PadPause();
}

void GameUI::PadPause() {
  // The panel decides whether the game is paused; a scene without one falls back on a time scale
  // of 0.
  const bool paused = PausedPanel ? PausedPanel->ActiveSelf() : Time::TimeScale() == 0;
  if (Input::GetPadButtonDown(PadButton::Start)) {
    if (paused) ContinueGame();
    else GamePaused();
    // Returning here keeps a Start press and a pad removal in the same frame from both acting on
    // the pause.
    return;
  }
  // A pad pulled out mid-run leaves the player without controls: hold the run for them.
  const GameManagrer* manager = Hub::GameManager();
  // Before the start and after the end there is no run to hold, so a removed pad is ignored then.
  const bool running = manager && manager->IsGameStarted && !manager->GameHasEnded;
  if (Input::PadRemovedThisFrame() && running && !paused) GamePaused();
}

void GameUI::StartGame() {
  SetActiveIfSet(StartPanel, false);
  if (IsPhone) {
    if (Transform* button = transform->Find("PauseButton")) button->Owner()->SetActive(true);
  }
}

// Scale and physics step must be saved before the scale goes to 0. In a run at scale 1.5 the first
// call saves 1.5; repeated calls find a saved value and leave it alone, so ContinueGame does not
// get 0 back.
void GameUI::GamePaused() {
  // Remembered once: the pause repeats every frame while Escape is held.
  if (!timeBeforePause_ && Time::TimeScale() > 0) timeBeforePause_ = PausedTime{Time::TimeScale(), Time::FixedDeltaTime()};
  Time::SetTimeScale(0);
  SetActiveIfSet(PausedPanel, true);
  GameManagrer* manager = Hub::GameManager();
  // ContinueGame does not show this image again.
  if (manager != nullptr && manager->WhiteImage) manager->WhiteImage->SetActive(false);
}

void GameUI::ContinueGame() {
  SetActiveIfSet(PausedPanel, false);
  // The run goes on at its own difficulty: a pause does not turn a hell run into a normal one.
  if (timeBeforePause_) {
    Time::SetTimeScale(timeBeforePause_->scale);
    Time::SetFixedDeltaTime(timeBeforePause_->physicsStep);
    // Cleared so that the next pause saves the values in force at that time.
    timeBeforePause_.reset();
  } else {
    Time::SetTimeScale(1);
  }
}

void GameUI::ReturnToMenu() {
  if (ReadyToLeaveFor(SceneManager::CanLoadScene(kMenuScene), kMenuScene)) SceneManager::LoadScene(kMenuScene);
}

void GameUI::Restart() {
  GameManagrer* manager = Hub::GameManager();
  if (manager == nullptr) {
    Log::Warning("GameUI: no game manager to restart the level");
    return;
  }
  const std::string scene = SceneManager::ActiveSceneName();
  // The check comes first because it resets time and closes the pause; if the scene cannot be
  // loaded, the paused run stays exactly as it was.
  if (ReadyToLeaveFor(SceneManager::CanLoadScene(scene), scene)) manager->RestartGame();
}

void GameUI::DisplayScore() { SetActiveIfSet(TimerDisplay, true); }

void GameUI::NextLevel() {
  const int next = NextSceneIndex();
  // The text completes the error message in ReadyToLeaveFor, since there is no scene name to give
  // when the index is -1.
  if (ReadyToLeaveFor(next >= 0, "after this one in the scene list")) SceneManager::LoadSceneAsync(next);
}

int GameUI::NextSceneIndex() {
  const int current = SceneManager::ActiveSceneIndex();
  // The test for a negative index matters: -1 + 1 is 0, which would otherwise send the player to
  // the first scene of the list.
  return current >= 0 && SceneManager::CanLoadScene(current + 1) ? current + 1 : -1;
}

bool GameUI::ReadyToLeaveFor(bool loadable, std::string_view scene) {
  // A level left for a scene that never comes would run on behind its panels.
  if (!loadable) {
    Log::Error("GameUI: the scene " + std::string(scene) + " cannot be loaded; staying in this level");
    return false;
  }
  // The next scene starts at normal time, not at this run's difficulty or pause.
  SetActiveIfSet(PausedPanel, false);
  // The level can still be running while an asynchronous load is under way; dropping the saved
  // values means a late ContinueGame sets scale 1 and not the old run's speed.
  timeBeforePause_.reset();
  GameTime::SetNormal();
  return true;
}

void GameUI::HideButtonsThatGoNowhere() {
  const bool noNextScene = NextSceneIndex() < 0;
  // With a next scene and no timing, neither condition in the loop could hold, so the search
  // through the buttons is skipped.
  if (!noNextScene && !Timing) return;
  for (Button* button : FindObjectsOfType<Button>(true)) {
    for (const MethodBinding& call : button->onClick.bindings) {
      // The method name alone is not enough, since the game manager has a RestartGame too. The
      // target's type tells the level-complete control from a real restart button.
      const Object* target = call.target.Get();
      const bool toNextLevel = call.method == "NextLevel" && (target == this || target == gameObject);
      // The level-complete control does nothing on a timed level, which goes on from its result.
      const bool levelComplete = call.method == "RestartGame" && dynamic_cast<const LevelCompleteUI*>(target) != nullptr;
      // One matching binding hides the whole button, whatever else it is bound to. On a timed
      // level with a next scene only the level-complete control goes; buttons bound to NextLevel
      // stay.
      if ((toNextLevel && noNextScene) || (levelComplete && (noNextScene || Timing))) button->gameObject->SetActive(false);
    }
  }
}
