#pragma once
// A level scene built in code for the HUD's tests: the hub, the lines, a player and the HUD canvas.
#include <string>

#include "core/game_managrer.h"
#include "core/level_manager.h"
#include "hud/game_ui.h"
#include "platform/ui/text.h"
#include "player/player_collision.h"
#include "support/test_world.h"

// A level with its hub, a start line at z 0, an end line at z 100, a player and the HUD canvas.
// Scene data is set before the HUD is created, as a scene file would.
struct HudLevel {
  HudLevel(TestWorld& w, int code, int chapter, float limit = 0, const std::string& sceneName = "Normal5") {
    Scene& s = w.NewScene(sceneName);
    hub = s.CreateObject("GameManager");
    level = hub->AddComponent<LevelManager>();
    level->LevelCategoryCode = code;
    level->LevelChapter = chapter;
    level->InitiateLevelNumber();
    white = s.CreateObject("WhiteImage");
    manager = hub->AddComponent<GameManagrer>();
    manager->WhiteImage = white;
    manager->PlayerDestructable = false;

    SceneObject* start = s.CreateObject("StartLine");
    SceneObject* end = s.CreateObject("EndLine");
    end->transform.SetPosition({0, 0, 100});
    player = s.CreateObject("Player");
    player->SetTag("Player");
    collision = player->AddComponent<PlayerCollision>();

    canvas = s.CreateObject("Canvas");
    SceneObject* scoreObj = s.CreateObject("Score");
    SceneObject* levelObj = s.CreateObject("LevelText");
    startPanel = s.CreateObject("StartingPanel");
    pausedPanel = s.CreateObject("PausedPanel");
    timerDisplay = s.CreateObject("TimerDisplay");
    pauseButton = s.CreateObject("PauseButton");
    for (SceneObject* o : {scoreObj, levelObj, startPanel, pausedPanel, timerDisplay, pauseButton}) {
      o->transform.SetParent(&canvas->transform);
    }
    startPanel->SetActive(false);
    timerDisplay->SetActive(false);
    pauseButton->SetActive(false);
    score = scoreObj->AddComponent<Text>();
    levelText = levelObj->AddComponent<Text>();

    ui = canvas->AddComponent<GameUI>();
    ui->score = score;
    ui->LevelText = levelText;
    ui->StartPanel = startPanel;
    ui->PausedPanel = pausedPanel;
    ui->TimerDisplay = timerDisplay;
    ui->StartLine = &start->transform;
    ui->EndLine = &end->transform;
    ui->Limited_Time = limit;
  }
  void PlaceAt(float z) { player->transform.SetPosition({0, 0, z}); }

  SceneObject* hub;
  LevelManager* level;
  GameManagrer* manager;
  SceneObject* white;
  SceneObject* player;
  PlayerCollision* collision;
  SceneObject* canvas;
  SceneObject* startPanel;
  SceneObject* pausedPanel;
  SceneObject* timerDisplay;
  SceneObject* pauseButton;
  Text* score;
  Text* levelText;
  GameUI* ui;
};
