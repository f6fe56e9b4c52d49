#pragma once
// The game's own house advert: a full-screen panel shown for a few seconds with a skip control that
// becomes usable after a while. It never touches the network, but like an advert network it has
// nothing to show while the device reports no network. The panel and the banner are widgets in the
// active scene (house_advert_panel.h); its skip button, or Escape, calls Skip().
#include <set>
#include <string>
#include <vector>

#include "platform/ads/advert_service.h"
#include "platform/ads/house_advert_panel.h"

class LocalAdvertService final : public AdvertService {
 public:
  // Seconds the advert runs, and after how many the skip control works.
  explicit LocalAdvertService(float durationSeconds = 5, float skippableAfterSeconds = 3,
                              std::vector<std::string> placements = {AdvertPlacements::RewardedVideo,
                                                                     AdvertPlacements::WelcomeBanner},
                              HouseAdvertTexts texts = {});

  // Makes every placement ready (announced on the next frame edge, when there is a network); a
  // second call only logs.
  void Initialize(const std::string& gameId, bool testMode) override;
  // Whether Initialize has been called.
  bool IsInitialized() const override { return initialized_; }
  // Initialised, a known placement, a network, and no advert running.
  bool IsReady(const std::string& placement) const override;
  // Starts the panel; a placement that is not ready finishes as Failed.
  void Show(const std::string& placement) override;
  // The banner (shown only after Initialize, for a known placement).
  AdvertBanner& Banner() override { return banner_; }

  // The panel, for whoever draws it.
  bool IsShowing() const { return showing_; }
  // Placement of the running advert (empty when none).
  const std::string& ShowingPlacement() const { return placement_; }
  // Seconds until the advert finishes by itself (0 when none runs).
  float SecondsLeft() const;
  // Whether Skip() would end the advert now.
  bool CanSkip() const;
  // Seconds until the skip control works (0 once it does or when none runs).
  float SecondsUntilSkippable() const;
  // Ends the running advert as Skipped; false (nothing happens) before it is skippable.
  bool Skip();

  bool TestMode() const { return testMode_; }

 protected:
  void Advance(float unscaledDt) override;
  void Present() override { panel_.Sync(*this); }

 private:
  class LocalBanner final : public AdvertBanner {
   public:
    explicit LocalBanner(LocalAdvertService& owner) : owner_(owner) {}
    void Show(const std::string& placement) override;

   private:
    LocalAdvertService& owner_;
  };
  void End(ShowResult result);

  float duration_;
  float skippableAfter_;
  std::set<std::string> placements_;
  bool initialized_ = false;
  bool testMode_ = false;
  bool showing_ = false;
  bool startedThisFrame_ = false;
  std::string placement_;
  double elapsed_ = 0;
  LocalBanner banner_{*this};
  HouseAdvertPanel panel_;
};
