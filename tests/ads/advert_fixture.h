#pragma once
// A level with the death-count adverts as the level base carries them: AdvertiseManager on
// "GameManager", under "Canvas" the start panel, "Score", the advert panel (its texts and the watch
// button) and the finished panel (its text and the way back); a scripted adverts service that
// stays installed from scene to scene, and scripted input on a phone or a desktop.
#include <functional>

#include "ads/advertise_manager.h"
#include "ads/back_to_game.h"
#include "ads/rewarded_ads_button.h"
#include "core/level_fixture.h"
#include "platform/ads/advertisement.h"
#include "platform/ads/scripted_advert_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_service.h"
#include "support/scripted_input.h"

struct AdvertWorld {
  explicit AdvertWorld(bool phone = true, NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork)
      : input(InstallScriptedInput(w.engine(), Config(phone, network))),
        ads(Advertisement::Install(std::make_unique<ScriptedAdvertService>())) {
    UiService::Install(w.engine());
    ads->SetReady(AdvertPlacements::RewardedVideo, true, false);
  }
  static InputServiceConfig Config(bool phone, NetworkReachability network) {
    InputServiceConfig c = PhoneOnDesktop();
    if (!phone) c.platform = RuntimePlatform::LinuxPlayer;
    c.network = network;
    return c;
  }
  // A touch down and up at one place.
  void Tap(float x, float y) {
    input.TouchBegin(7, x, y);
    w.Step();
    input.TouchEnd(7);
    w.Step();
  }

  TestWorld w;
  ScriptedInput& input;
  ScriptedAdvertService* ads;
};

// The watch button and the way back sit at (640, 200) on a 1280 x 720 canvas.
struct AdvertLevel {
  struct Options {
    const char* scene = "Normal5";
    int chapter = 2;
    bool phone = true;
    std::function<void(AdvertiseManager&)> tune;
  };

  static AdvertLevel Load(AdvertWorld& world, const Options& o) {
    AdvertLevel a;
    a.l = TestLevel::Build(world.w.NewScene(o.scene), {.chapter = o.chapter}, {}, [&](Scene& s, TestLevel& l) {
      l.hub->GetComponent<DeviceManager>()->IsPhone = o.phone;
      a.manager = l.hub->AddComponent<AdvertiseManager>();
      if (o.tune) o.tune(*a.manager);
      l.canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
      a.score = s.CreateObject("Score", &l.canvas->transform);
      a.advert = s.CreateObject("AdvertisePanel", &l.canvas->transform);
      a.advert->SetActive(false);
      a.deadCount = s.CreateObject("DeadCountForAdv", &a.advert->transform)->AddComponent<Text>();
      a.deadCount->text = "Died X times, X in all";
      a.clickToPlay = s.CreateObject("DeadCountForAdv3", &a.advert->transform)->AddComponent<Text>();
      a.clickToPlay->text = "Watch to go on";
      a.watch = Centred(s, "WatchButton", a.advert);
      a.watch->AddComponent<RewardedAdsButton>();
      a.finished = s.CreateObject("AdvertiseFinishedPanel", &l.canvas->transform);
      a.finished->SetActive(false);
      a.target = s.CreateObject("TargetCountForNextAdv", &a.finished->transform)->AddComponent<Text>();
      a.target->text = "Next advert after X deaths";
      a.back = Centred(s, "BackButton", a.finished);
      BackToGame* back = a.back->AddComponent<BackToGame>();
      a.back->GetComponent<Button>()->onClick.AddListener([back] { back->backToGame(); });
    });
    return a;
  }
  static SceneObject* Centred(Scene& s, const char* name, SceneObject* parent) {
    SceneObject* o = s.CreateObject(name, &parent->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {640, 200};
    rt->sizeDelta = {300, 100};
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    return o;
  }

  bool StartPanelsShown() const { return l.startPanel->ActiveSelf() && score->ActiveSelf(); }

  TestLevel l;
  AdvertiseManager* manager = nullptr;
  SceneObject* score = nullptr;
  SceneObject* advert = nullptr;
  SceneObject* finished = nullptr;
  SceneObject* watch = nullptr;
  SceneObject* back = nullptr;
  Text* deadCount = nullptr;
  Text* clickToPlay = nullptr;
  Text* target = nullptr;
};
