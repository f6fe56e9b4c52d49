#pragma once
// Death-count adverts on phones: when a level loads and the deaths since the last advert have
// reached the target, the advert panel stands in for the start panel until the rewarded advert has
// been watched (or, without a network, a 15 s countdown has run); then the target grows and the
// count starts again. On the front page it shows the banner instead.
#include <string>

#include "platform/core/core.h"
#include "platform/ui/text.h"

class DeviceManager;
class GameManagrer;
class LanguageManagement;

class AdvertiseManager : public Component {
 public:
  // The game's identifier at the adverts service (from Settings/adverts unless scene data sets it).
  std::string gameId;
  bool testMode = true;
  // The front page asks for the banner while this is false.
  bool enableBanner = false;
  bool isForcedNoAdv = false;
  // An advert panel is up: no start panel, no start.
  bool isAdvEnabled = false;
  int DiffOfNextAdv = 0;
  int InitialAdv = 5;
  // Largest target; 0 means none.
  int AdvLimit = 0;
  bool enableDebugMode = false;
  int debugAccNum = 10;
  int debugTarget = 10;
  std::string placementId = "welcomeBanner";
  Ref<SceneObject> advertisePanel;
  Ref<SceneObject> advertiseFinishedPanel;
  Ref<SceneObject> startingPanel;
  Ref<SceneObject> ScoreText;
  Ref<DeviceManager> deviceManager;
  Ref<LanguageManagement> languageManager;
  Ref<GameManagrer> gameManager;
  // Countdown text, death-count text and next-target text.
  Ref<Text> clickToPlay;
  Ref<Text> DeadCountForAdv;
  Ref<Text> TargetCountForNextAdv;
  int accDeathNum = 0;
  int targetAdvDeathNum = 0;
  // Frames on which the rewarded advert was not ready, and how many before the check gives up.
  int numTest = 0;
  int limits = 5;
  bool isStopUpdate = true;
  std::string myPlacementId = "rewardedVideo";
  // Seconds left in the no-network countdown.
  float countDown = 15;

  // Looks up the dictionary, the panels and texts and the game manager.
  void initialize();
  // Shows or hides "Score" and "StartingPanel".
  void ConfigStartPanels(bool state);
  // The advert panel instead of the start panels, its texts filled in.
  void ShowAdvertise();
  // The advert is over: the target grows, the count restarts; before the run, the finished panel.
  void CloseAdvertise();
  // Reachable by carrier data or a local network.
  bool IsNetworkReachability() const;
  // Stands in for the advert without a network: counts down from countDown, then closes it.
  Routine CountDownWhenNoNetwork(std::string str);
  // Shows the banner once the service has one, trying every half second.
  Routine ShowBannerWhenReady();

  // The child of "Canvas" of that name (inactive ones too), or nullptr.
  static SceneObject* CanvasChild(std::string_view name);

  // The run cannot start: an advert panel is up, or the finger that closed one is still down.
  bool BlocksStart() const { return isAdvEnabled || heldAfterAdvert_; }
  // The way back from the finished panel: the finger (or key) that pressed it does not start the run.
  void HoldStartUntilReleased() { heldAfterAdvert_ = true; }

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The target after this advert: grown by DiffOfNextAdv, capped at AdvLimit.
  int NextTarget() const;
  void HideAdvertPanels();
  // "No Internet! (15)".
  void ShowCountDown(const std::string& str);
  bool heldAfterAdvert_ = false;
  bool showedBanner_ = false;
};
