/*
 * Chooses, once per scene load, between the start panel, the death-count advert and the front
 * page's banner. OnStart finds the panels, loads the count and target from the preferences and
 * either settles the matter at once or lets OnUpdate poll the adverts service for a few frames.
 * When the count has reached the target, ShowAdvertise swaps the panels, and the advert's button
 * or the no-network countdown ends it through CloseAdvertise. That stores the next target and a
 * zero count, which take effect when a later OnStart reads them.
 */
#include "ads/advertise_manager.h"

#include "core/device_manager.h"
#include "core/game_managrer.h"
#include "core/hub.h"
#include "core/pref_keys.h"
#include "localisation/language_management.h"
#include "platform/ads/advert_settings.h"
#include "platform/ads/advertisement.h"
#include "platform/input/input.h"
#include "platform/math/format.h"
#include "platform/math/strings.h"

namespace {
// The child `name` of `parent`, inactive ones too.
SceneObject* ChildOf(SceneObject* parent, std::string_view name) {
  // A null parent gives null, so lookups can be chained: without a "Canvas", initialize ends up
  // with empty references instead of failing.
  Transform* t = parent ? parent->transform.Find(name) : nullptr;
  return t ? t->Owner() : nullptr;
}

Text* TextOf(SceneObject* obj) { return obj ? obj->GetComponent<Text>() : nullptr; }

// Does nothing when the reference is empty or its object is gone, so callers need not check that
// the scene has the panel.
void SetActive(const Ref<SceneObject>& obj, bool on) {
  if (SceneObject* o = obj.Get()) o->SetActive(on);
}

// Writes the number over the "X" in the text itself: "X deaths" with 7 becomes "7 deaths", and a
// later call finds no placeholder left to update.
void ReplaceX(const Ref<Text>& text, int value) {
  if (Text* t = text.Get()) t->text = RegexReplace(t->text, "X", std::to_string(value));
}
}  // namespace

void AdvertiseManager::Describe(Fields& f) {
  f.Field("gameId", gameId);
  f.Field("testMode", testMode);
  f.Field("enableBanner", enableBanner);
  f.Field("isForcedNoAdv", isForcedNoAdv);
  f.Field("isAdvEnabled", isAdvEnabled);
  f.Field("DiffOfNextAdv", DiffOfNextAdv);
  f.Field("InitialAdv", InitialAdv);
  f.Field("AdvLimit", AdvLimit);
  f.Field("enableDebugMode", enableDebugMode);
  f.Field("debugAccNum", debugAccNum);
  f.Field("debugTarget", debugTarget);
  f.Field("placementId", placementId);
  f.Field("advertisePanel", advertisePanel);
  f.Field("advertiseFinishedPanel", advertiseFinishedPanel);
  f.Field("startingPanel", startingPanel);
  f.Field("ScoreText", ScoreText);
  f.Field("clickToPlay", clickToPlay);
  f.Field("DeadCountForAdv", DeadCountForAdv);
  f.Field("TargetCountForNextAdv", TargetCountForNextAdv);
  f.Field("accDeathNum", accDeathNum);
  f.Field("targetAdvDeathNum", targetAdvDeathNum);
  f.Field("numTest", numTest);
  f.Field("limits", limits);
  f.Field("isStopUpdate", isStopUpdate);
  f.Field("myPlacementId", myPlacementId);
  f.Field("countDown", countDown);
  f.Method("ShowAdvertise", &AdvertiseManager::ShowAdvertise);
  f.Method("CloseAdvertise", &AdvertiseManager::CloseAdvertise);
  f.Method("ConfigStartPanels", &AdvertiseManager::ConfigStartPanels);
  f.Routine("CountDownWhenNoNetwork", &AdvertiseManager::CountDownWhenNoNetwork);
  f.Routine("ShowBannerWhenReady", &AdvertiseManager::ShowBannerWhenReady);
}

void AdvertiseManager::OnCreate() {
  // The identifier is a setting of the game, not of any one scene.
  if (gameId.empty()) gameId = AdvertSettings::Load().gameId;
}

void AdvertiseManager::OnStart() {
  AdvertService& ads = Advertisement::Service();
  ads.Initialize(gameId, false);
  // Must come before the branches below, since hiding and showing panels works on the references
  // found here.
  initialize();
  if (enableDebugMode) {
    accDeathNum = debugAccNum;
    targetAdvDeathNum = debugTarget;
  } else {
    accDeathNum = PrefKeys::AdvDeathNum.Get(0);
    // With nothing stored yet the target is InitialAdv, so by default the first advert is due at
    // five deaths.
    targetAdvDeathNum = PrefKeys::TargetAdvDeathNum.Get(InitialAdv);
  }
  deviceManager = GetComponent<DeviceManager>();
  if (!deviceManager) deviceManager = Hub::OnGameManager<DeviceManager>();

  // Without a device manager the game counts as not on a phone. isStopUpdate keeps its default of
  // true on this path, so no polling follows.
  if (isForcedNoAdv || !deviceManager || !deviceManager->IsPhone) {
    HideAdvertPanels();
    ConfigStartPanels(true);
    return;
  }
  if (!enableBanner && gameObject->Name() == "WelcomeManager") {
    ads.Initialize(gameId, testMode);
    StartRoutine(ShowBannerWhenReady());
    return;
  }
  if (!advertisePanel || !advertiseFinishedPanel || !startingPanel) {
    Log::Warning("AdvertiseManager: \"Canvas\" lacks the AdvertisePanel, the AdvertiseFinishedPanel or the "
                 "StartingPanel; no advert can be shown here");
  }
  isStopUpdate = false;
}

void AdvertiseManager::OnUpdate() {
  // Runs ahead of the isStopUpdate test because polling has already ended when the finished panel
  // is closed; behind that test, the hold would never be lifted.
  if (heldAfterAdvert_ && Input::TouchCount() == 0 && !Input::GetKey("j") && !Input::GetPadButton(PadButton::A)) {
    heldAfterAdvert_ = false;
  }
  if (isStopUpdate) return;

  if (Advertisement::Service().IsReady(myPlacementId)) {
    Log::Info("acc death number:" + std::to_string(accDeathNum));
    Log::Info("target:" + std::to_string(targetAdvDeathNum));
    if (accDeathNum < targetAdvDeathNum) {
      HideAdvertPanels();
      ConfigStartPanels(true);
    } else {
      ShowAdvertise();
    }
    isStopUpdate = true;
    return;
  }
  // With limits at 5, five unready frames are counted and the sixth goes on below.
  if (numTest < limits) {
    ++numTest;
    return;
  }
  isStopUpdate = true;
  // With a network the advert is only late: the panels stay as the scene set them, and it is due
  // again at the next load.
  if (IsNetworkReachability()) return;
  if (accDeathNum < targetAdvDeathNum) {
    HideAdvertPanels();
    ConfigStartPanels(true);
    return;
  }
  const std::string str = (languageManager ? languageManager->GetChangableText("No Internet!") : "No Internet!") + " ";
  ShowCountDown(str);
  ShowAdvertise();
  // The routine takes the string by value because this local is gone by the time it resumes after
  // its first wait.
  StartRoutine(CountDownWhenNoNetwork(str));
}

void AdvertiseManager::OnDestroy() {
  // The banner belongs to the front page; the levels are played without it.
  if (showedBanner_) Advertisement::Service().Banner().Hide();
}

SceneObject* AdvertiseManager::CanvasChild(std::string_view name) { return ChildOf(SceneObject::Find("Canvas"), name); }

void AdvertiseManager::initialize() {
  languageManager = Hub::Dictionary();
  advertisePanel = CanvasChild("AdvertisePanel");
  advertiseFinishedPanel = CanvasChild("AdvertiseFinishedPanel");
  startingPanel = CanvasChild("StartingPanel");
  ScoreText = CanvasChild("Score");
  DeadCountForAdv = TextOf(ChildOf(advertisePanel.Get(), "DeadCountForAdv"));
  clickToPlay = TextOf(ChildOf(advertisePanel.Get(), "DeadCountForAdv3"));
  TargetCountForNextAdv = TextOf(ChildOf(advertiseFinishedPanel.Get(), "TargetCountForNextAdv"));
  gameManager = Hub::GameManager();
}

void AdvertiseManager::ConfigStartPanels(bool state) {
  SetActive(ScoreText, state);
  SetActive(startingPanel, state);
}

void AdvertiseManager::HideAdvertPanels() {
  SetActive(advertisePanel, false);
  SetActive(advertiseFinishedPanel, false);
}

// With a target of 5, a step of 3 and a limit of 10 the targets run 5, 8, 10, 10: the sum 11
// passes the limit and is cut to it.
int AdvertiseManager::NextTarget() const {
  const int next = targetAdvDeathNum + DiffOfNextAdv;
  return AdvLimit != 0 && next >= AdvLimit ? AdvLimit : next;
}

void AdvertiseManager::ShowAdvertise() {
  isAdvEnabled = true;
  ConfigStartPanels(false);
  ReplaceX(DeadCountForAdv, accDeathNum);
  ReplaceX(TargetCountForNextAdv, NextTarget());
  SetActive(advertisePanel, true);
}

// Only the preferences change, not targetAdvDeathNum, so a second call in the same scene stores
// the same target again. isAdvEnabled stays set until BackToGame clears it, which keeps the run
// from starting behind the finished panel.
void AdvertiseManager::CloseAdvertise() {
  PrefKeys::TargetAdvDeathNum.Set(NextTarget());
  PrefKeys::AdvDeathNum.Set(0);
  if (gameManager && gameManager->IsGameStarted) return;
  // The panels may have gone with a reload of their part of the scene: find them again.
  if (!advertisePanel || !advertiseFinishedPanel) initialize();
  SetActive(advertisePanel, false);
  SetActive(advertiseFinishedPanel, true);
}

bool AdvertiseManager::IsNetworkReachability() const {
  return Input::InternetReachability() != NetworkReachability::NotReachable;
}

void AdvertiseManager::ShowCountDown(const std::string& str) {
  if (Text* t = clickToPlay.Get()) t->text = str + "(" + FloatToString(countDown) + ")";
}

Routine AdvertiseManager::CountDownWhenNoNetwork(std::string str) {
  SetActive(advertisePanel, true);
  co_await Wait::Seconds(1);
  while (true) {
    countDown -= 1;
    ShowCountDown(str);
    // From 15, the text counts down through 14 to 0, and the close comes at -1, after sixteen
    // one-second waits.
    if (countDown < 0) {
      CloseAdvertise();
      co_return;
    }
    SetActive(advertisePanel, true);
    co_await Wait::Seconds(1);
  }
}

Routine AdvertiseManager::ShowBannerWhenReady() {
  while (!Advertisement::Service().IsReady(placementId)) co_await Wait::Seconds(0.5f);
  AdvertBanner& banner = Advertisement::Service().Banner();
  banner.SetPosition(BannerPosition::BottomCenter);
  banner.Show(placementId);
  showedBanner_ = true;
}
