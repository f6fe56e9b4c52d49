/*
 * Runs a button that plays a rewarded video. OnStart sets the button from the advert's current
 * readiness, registers for callbacks and initializes the service; OnAdsReady enables the button
 * later if the advert was not ready at once.
 */
#include "ads/video_advertisment.h"

#include <memory>

#include "platform/ads/advert_settings.h"
#include "platform/ads/advertisement.h"
#include "platform/ui/button.h"

void VideoAdvertisment::Describe(Fields& f) {
  f.Field("gameId", gameId);
  f.Field("myButton", myButton);
  f.Field("myPlacementId", myPlacementId);
  f.Method("ShowRewardedVideo", &VideoAdvertisment::ShowRewardedVideo);
}

void VideoAdvertisment::OnCreate() {
  // An identifier from scene data wins; the settings are loaded only when it is empty.
  if (gameId.empty()) gameId = AdvertSettings::Load().gameId;
}

void VideoAdvertisment::OnStart() {
  AdvertService& ads = Advertisement::Service();
  myButton = GetComponent<Button>();
  if (Button* button = myButton.Get()) {
    button->interactable = ads.IsReady(myPlacementId);
    button->onClick.AddListener([this] { ShowRewardedVideo(); });
  }
  // Registered before Initialize, so that a ready report made while the service starts up already
  // reaches OnAdsReady.
  ads.AddListener(std::make_shared<ComponentAdvertListener<VideoAdvertisment>>(this));
  ads.Initialize(gameId, true);
}

void VideoAdvertisment::ShowRewardedVideo() { Advertisement::Service().Show(myPlacementId); }

void VideoAdvertisment::OnAdsReady(const std::string& placement) {
  if (placement != myPlacementId) return;
  if (Button* button = myButton.Get()) button->interactable = true;
}

void VideoAdvertisment::OnAdsDidError(const std::string& /*message*/) {}

void VideoAdvertisment::OnAdsDidStart(const std::string& /*placement*/) {}

// Only a fully watched advert logs the reward; a skipped one leaves no line.
void VideoAdvertisment::OnAdsDidFinish(const std::string& /*placement*/, ShowResult result) {
  if (result == ShowResult::Failed) Log::Warning("The ad did not finish due to an error.");
  else if (result == ShowResult::Finished) Log::Info("体力增加！");
}
