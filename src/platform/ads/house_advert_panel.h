#pragma once
// What the local house advert looks like: a full-screen widget panel (the advert, its countdown
// and its skip button) and the banner strip, kept in the active scene as the service's state
// says. Scene loads take them away; the next frame puts them back while they are due.
#include <string>

#include "platform/ads/advert_banner.h"
#include "platform/ads/advert_settings.h"
#include "platform/core/object.h"

class Button;
class LocalAdvertService;
class RectTransform;
class Scene;
class SceneObject;
class Text;

class HouseAdvertPanel {
 public:
  explicit HouseAdvertPanel(HouseAdvertTexts texts = {}) : texts_(std::move(texts)) {}

  // Shows, updates or hides the panel and the banner in the active scene.
  void Sync(LocalAdvertService& service);

  // Names of the objects it makes, for whoever looks for them.
  static constexpr const char* kPanelName = "HouseAdvert";
  static constexpr const char* kBannerName = "HouseBanner";

 private:
  void SyncPanel(Scene& scene, LocalAdvertService& service);
  void SyncBanner(Scene& scene, const AdvertBanner& banner);
  void BuildPanel(Scene& scene, LocalAdvertService& service);
  void BuildBanner(Scene& scene);

  HouseAdvertTexts texts_;
  Ref<SceneObject> panel_;
  Ref<Text> countdown_;
  Ref<Button> skipButton_;
  Ref<Text> skipCaption_;
  Ref<SceneObject> banner_;
  Ref<RectTransform> bannerRect_;
};
