#pragma once
// A button that plays a rewarded video advert; the only reward is a line in the log.
#include <string>

#include "platform/ads/advert_listener.h"
#include "platform/core/core.h"

class Button;

class VideoAdvertisment : public Component {
 public:
  // The game's identifier at the adverts service (from Settings/adverts unless scene data sets it).
  std::string gameId;
  Ref<Button> myButton;
  std::string myPlacementId = "rewardedVideo";

  // Plays the advert (the button's click).
  void ShowRewardedVideo();

  // The adverts service's callbacks.
  void OnAdsReady(const std::string& placement);
  void OnAdsDidError(const std::string& message);
  void OnAdsDidStart(const std::string& placement);
  void OnAdsDidFinish(const std::string& placement, ShowResult result);

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
};
