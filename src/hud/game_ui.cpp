#include "hud/game_ui.h"

#include <string>

#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "core/optional_components.h"
#include "platform/input/input.h"
#include "platform/math/format.h"
#include "player/player_collision.h"

namespace {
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
  f.Method("StartGame", &GameUI::StartGame);
  f.Method("GamePaused", &GameUI::GamePaused);
  f.Method("ContinueGame", &GameUI::ContinueGame);
  f.Method("ReturnToMenu", &GameUI::ReturnToMenu);
  f.Method("Restart", &GameUI::Restart);
  f.Method("DisplayScore", &GameUI::DisplayScore);
  f.Method("NextLevel", &GameUI::NextLevel);
}

void GameUI::OnCreate() {
  SceneObject* gm = SceneObject::Find("GameManager");
  gamemanager = gm;
  if (gm != nullptr) {
    tutorialManager = OptionalComponents::On(gm, "TutorialManager");
    textmanager = OptionalComponents::On(gm, "LanguageManagement");
    levelmanager = gm->GetComponent<LevelManager>();
    advertiseManager = OptionalComponents::On(gm, "AdvertiseManager");
  } else {
    Log::Warning("GameUI: no object named GameManager in this scene");
  }
  IsPhone = Prefs::GetInt("DeviceIsPhone", 0) == 1;
  const LevelManager* lm = levelmanager.Get();
  const int code = lm ? lm->LevelCategoryCode : -1;
  Timing = code == 1 || code == 2;
  if (Timing) {
    GameManagrer* manager = gm ? gm->GetComponent<GameManagrer>() : nullptr;
    if (manager != nullptr) manager->PlayerDestructable = true;
  }
}

void GameUI::OnStart() {
  const LevelManager* lm = levelmanager.Get();
  const int code = lm ? lm->LevelCategoryCode : -1;
  const int chapter = lm ? lm->LevelChapter : 0;
  const int number = lm ? lm->LevelNumber : 0;
  PrefName = "TimingRecord/" + std::to_string(code) + "/" + std::to_string(chapter) + "/" + std::to_string(number);

  timepassed = 0;
  float difficulty = Prefs::GetFloat("Difficulty", 1);
  if (!(difficulty > 0)) {
    // A zero or negative factor would make the limit endless or negative.
    Log::Warning("GameUI: stored Difficulty " + FloatToString(difficulty) + " is not positive; using 1");
    difficulty = 1;
  }
  Limited_Time = Limited_Time / difficulty;

  if (!OptionalComponents::ReadBool(advertiseManager.Get(), "isAdvEnabled", false)) SetActiveIfSet(StartPanel, true);
  SetActiveIfSet(PausedPanel, false);

  Player = SceneObject::FindWithTag("Player");
  if (StartLine && EndLine) {
    distance = EndLine->Position().z - StartLine->Position().z;
  } else {
    Log::Warning("GameUI: the start line or the end line is not set");
  }

  SetText(score, OptionalComponents::ChangableText("readydisplay"));
  level = number;
  SetText(LevelText, OptionalComponents::ChangableText("leveldisplay") + "  " + std::to_string(level));
}

void GameUI::OnUpdate() {
  // Progress along z only; a course of no length has no progress to show.
  if (StartLine && Player && distance != 0) {
    percentage = (Player->transform.Position().z - StartLine->Position().z) / distance * 100.0f;
  }

  if (enableText) {
    if (Timing) {
      if (percentage <= 100 && !OptionalComponents::ReadBool(tutorialManager.Get(), "IsPausedTime", false)) {
        timepassed += Time::DeltaTime();
      }
      if (timepassed >= Limited_Time) {
        SetText(score, OptionalComponents::ChangableText("timeoutdisplay"));
        if (Prefs::GetInt("Immortal", 0) == 0) {
          PlayerCollision* pc = Player ? Player->GetComponent<PlayerCollision>() : nullptr;
          if (pc != nullptr) pc->PlayerDeath();
        }
      } else {
        const std::string remaining = FormatNumber(Limited_Time - timepassed, "##.00");
        const int chapter = levelmanager ? levelmanager->LevelChapter : 0;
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
      recorded = true;
    }
    if (!recorded && percentage >= 100) {
      Prefs::SetFloat(PrefName, timepassed);
      Invoke("DisplayScore", 3);
      recorded = true;
    }
  }

  if (!IsPhone && Input::GetKey("escape")) GamePaused();
}

void GameUI::StartGame() {
  SetActiveIfSet(StartPanel, false);
  if (IsPhone) {
    if (Transform* button = transform->Find("PauseButton")) button->Owner()->SetActive(true);
  }
}

void GameUI::GamePaused() {
  Time::SetTimeScale(0);
  SetActiveIfSet(PausedPanel, true);
  SceneObject* gm = gamemanager.Get();
  GameManagrer* manager = gm ? gm->GetComponent<GameManagrer>() : GameManagrer::singleton;
  if (manager != nullptr && manager->WhiteImage) manager->WhiteImage->SetActive(false);
}

void GameUI::ContinueGame() {
  SetActiveIfSet(PausedPanel, false);
  Time::SetTimeScale(1);
}

void GameUI::ReturnToMenu() {
  Time::SetTimeScale(1);
  SceneManager::LoadScene("new_welcome");
}

void GameUI::Restart() {
  ContinueGame();
  SceneObject* gm = gamemanager.Get();
  GameManagrer* manager = gm ? gm->GetComponent<GameManagrer>() : GameManagrer::singleton;
  if (manager == nullptr) {
    Log::Warning("GameUI: no game manager to restart the level");
    return;
  }
  manager->RestartGame();
}

void GameUI::DisplayScore() { SetActiveIfSet(TimerDisplay, true); }

void GameUI::NextLevel() { SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex() + 1); }
