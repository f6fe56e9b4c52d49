#pragma once
// An adverts service for tests: readiness and results are set by the test, every call is recorded.
// Readiness does not wait for Initialize, so a test can state it up front.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/advert_service.h"

class ScriptedAdvertService final : public AdvertService {
 public:
  ScriptedAdvertService();

  // Records the call; only the first one takes effect.
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized_; }
  // Records the call; what SetReady said (false for unknown placements).
  bool IsReady(const std::string& placement) const override;
  // Records the call; queues Start then Finish with the scripted result after the scripted delay
  // (a placement that is not ready finishes as Failed, without Start).
  void Show(const std::string& placement) override;
  AdvertBanner& Banner() override { return banner_; }

  // Sets readiness; with announce, becoming ready queues OnAdsReady.
  void SetReady(const std::string& placement, bool ready, bool announce = true);
  // The result Show reports for a placement (Finished unless set).
  void SetResult(const std::string& placement, ShowResult result);
  // Frame edges between Start and Finish (0: both on the same one).
  void SetFinishDelay(int ticks) { finishDelay_ = ticks; }
  // Queues an error callback.
  void RaiseError(const std::string& message) { PostError(message); }

  // Every call in order: "Initialize 3046417 test", "IsReady rewardedVideo", "Show rewardedVideo",
  // "Banner.SetPosition BottomCenter", "Banner.Show welcomeBanner", "Banner.Hide".
  const std::vector<std::string>& Calls() const { return calls_; }
  // Calls that start with the prefix.
  int CountCalls(std::string_view prefix) const;
  // The game identifier and test flag of the first Initialize.
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }

 protected:
  void Advance(float unscaledDt) override;

 private:
  class ScriptedBanner final : public AdvertBanner {
   public:
    explicit ScriptedBanner(ScriptedAdvertService& owner) : owner_(owner) {}
    void SetPosition(BannerPosition position) override;
    void Show(const std::string& placement) override;
    void Hide() override;

   private:
    ScriptedAdvertService& owner_;
  };
  struct Running {
    std::string placement;
    int ticksLeft;
  };

  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::map<std::string, bool> ready_;
  std::map<std::string, ShowResult> results_;
  int finishDelay_ = 0;
  std::vector<Running> running_;
  mutable std::vector<std::string> calls_;
  ScriptedBanner banner_{*this};
};
