#pragma once
// The advert panel's button: plays the rewarded advert, and when it is over (watched, skipped or
// failed by the service) tells the advert manager to close the advert.
#include <string>

#include "platform/ads/advert_listener.h"
#include "platform/core/core.h"

class AdvertiseManager;
class Button;

class RewardedAdsButton : public Component {
 public:
  Ref<AdvertiseManager> advertiseManager;
  Ref<Button> myButton;
  std::string myPlacementId = "rewardedVideo";
  // The advert was ready on the first frame.
  bool isAdvBtnAvailable = false;

  // Plays the advert (the button's click).
  void ShowRewardedVideo();

  // The adverts service's callbacks.
  void OnAdsReady(const std::string& placement);
  void OnAdsDidError(const std::string& message);
  void OnAdsDidStart(const std::string& placement);
  void OnAdsDidFinish(const std::string& placement, ShowResult result);

  void Describe(Fields& f) override;
  void OnStart() override;
};
