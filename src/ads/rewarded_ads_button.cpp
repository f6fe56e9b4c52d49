/*
 * Connects the advert panel's button to the adverts service. OnStart wires the click and registers
 * for the service's callbacks; a click asks for the advert, and the callbacks report back through
 * AdvertiseManager::CloseAdvertise, which brings up the finished panel.
 */
#include "ads/rewarded_ads_button.h"

#include <memory>

#include "ads/advertise_manager.h"
#include "core/hub.h"
#include "platform/ads/advertisement.h"
#include "platform/ui/button.h"

void RewardedAdsButton::Describe(Fields& f) {
  f.Field("advertiseManager", advertiseManager);
  f.Field("myButton", myButton);
  f.Field("myPlacementId", myPlacementId);
  f.Field("isAdvBtnAvailable", isAdvBtnAvailable);
  f.Method("ShowRewardedVideo", &RewardedAdsButton::ShowRewardedVideo);
}

void RewardedAdsButton::OnStart() {
  myButton = GetComponent<Button>();
  advertiseManager = Hub::OnGameManager<AdvertiseManager>();
  AdvertService& ads = Advertisement::Service();
  // Only the state at start: if the advert is not ready yet, the button stays disabled until
  // OnAdsReady names this placement.
  isAdvBtnAvailable = ads.IsReady(myPlacementId);
  if (Button* button = myButton.Get()) {
    button->interactable = isAdvBtnAvailable;
    button->onClick.AddListener([this] { ShowRewardedVideo(); });
  }
  ads.AddListener(std::make_shared<ComponentAdvertListener<RewardedAdsButton>>(this));
}

void RewardedAdsButton::ShowRewardedVideo() { Advertisement::Service().Show(myPlacementId); }

void RewardedAdsButton::OnAdsReady(const std::string& placement) {
  if (placement != myPlacementId) return;
  if (Button* button = myButton.Get()) button->interactable = true;
}

// An error also closes the advert, so the player is not left waiting at a panel whose advert
// cannot play.
void RewardedAdsButton::OnAdsDidError(const std::string& /*message*/) {
  if (AdvertiseManager* manager = advertiseManager.Get()) manager->CloseAdvertise();
}

void RewardedAdsButton::OnAdsDidStart(const std::string& /*placement*/) {}

void RewardedAdsButton::OnAdsDidFinish(const std::string& /*placement*/, ShowResult result) {
  if (result == ShowResult::Failed) {
    Log::Warning("The ad did not finish due to an error.");
    return;
  }
  // Any result other than Failed ends the advert, so skipping it resets the death count just as
  // watching it does.
  if (AdvertiseManager* manager = advertiseManager.Get()) manager->CloseAdvertise();
}
