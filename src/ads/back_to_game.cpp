/*
 * Leaves the finished panel on a click: hides it, lifts the advert manager's block on starting
 * and, unless a run has begun, shows the score and the start panel again.
 */
#include "ads/back_to_game.h"

#include "ads/advertise_manager.h"
#include "core/game_managrer.h"
#include "core/hub.h"

void BackToGame::Describe(Fields& f) {
  f.Field("advertiseFinishedPanel", advertiseFinishedPanel);
  f.Field("advertiseManager", advertiseManager);
  f.Field("startingPanel", startingPanel);
  f.Field("ScoreText", ScoreText);
  f.Field("gameManager", gameManager);
  f.Method("backToGame", &BackToGame::backToGame);
}

void BackToGame::backToGame() {
  gameManager = Hub::GameManager();
  advertiseFinishedPanel = AdvertiseManager::CanvasChild("AdvertiseFinishedPanel");
  startingPanel = AdvertiseManager::CanvasChild("StartingPanel");
  ScoreText = AdvertiseManager::CanvasChild("Score");
  advertiseManager = Hub::OnGameManager<AdvertiseManager>();

  if (advertiseFinishedPanel) advertiseFinishedPanel->SetActive(false);
  // Clearing isAdvEnabled alone would let the same press start the run; the hold keeps BlocksStart
  // true until the manager's OnUpdate sees the input released.
  if (AdvertiseManager* manager = advertiseManager.Get()) {
    manager->isAdvEnabled = false;
    manager->HoldStartUntilReleased();
  }
  if (gameManager && !gameManager->IsGameStarted) {
    if (ScoreText) ScoreText->SetActive(true);
    if (startingPanel) startingPanel->SetActive(true);
  }
}
