#pragma once
// What Advertisement::Service() gives when nothing is installed: never ready, shows nothing.
#include "platform/ads/advert_service.h"

class NullAdvertService final : public AdvertService {
 public:
  // Logs that adverts are off.
  void Initialize(const std::string& gameId, bool testMode) override;
  // Always false.
  bool IsInitialized() const override { return false; }
  // Always false.
  bool IsReady(const std::string& placement) const override;
  // Logs a warning; no callback follows.
  void Show(const std::string& placement) override;
  // A banner that never shows.
  AdvertBanner& Banner() override { return banner_; }

 private:
  class NullBanner final : public AdvertBanner {
   public:
    void Show(const std::string&) override {}
  };
  NullBanner banner_;
};
