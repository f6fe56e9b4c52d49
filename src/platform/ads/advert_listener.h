#pragma once
// Callbacks of the adverts service. They always arrive on the frame loop (at the end of a frame),
// never inside Initialize or Show.
#include <string>

#include "platform/core/object.h"

enum class ShowResult { Failed, Skipped, Finished };

// Name of a result ("Failed", "Skipped", "Finished"), for log lines.
const char* ShowResultName(ShowResult result);

class AdvertListener {
 public:
  virtual ~AdvertListener() = default;
  // An advert for this placement can now be shown.
  virtual void OnAdsReady(const std::string& /*placement*/) {}
  // The service failed (initialising, loading).
  virtual void OnAdsDidError(const std::string& /*message*/) {}
  // An advert started playing.
  virtual void OnAdsDidStart(const std::string& /*placement*/) {}
  // An advert closed, or could not be shown (Failed).
  virtual void OnAdsDidFinish(const std::string& /*placement*/, ShowResult /*result*/) {}
  // True once the listener has nobody to tell; the service then drops it.
  virtual bool Expired() const { return false; }
};

// Forwards the callbacks to a component that has the four On* methods, for as long as the
// component exists. Components die with their scene; this adapter outlives them harmlessly.
template <class C>
class ComponentAdvertListener final : public AdvertListener {
 public:
  explicit ComponentAdvertListener(C* component) : target_(component) {}
  void OnAdsReady(const std::string& p) override {
    if (C* c = target_.Get()) c->OnAdsReady(p);
  }
  void OnAdsDidError(const std::string& m) override {
    if (C* c = target_.Get()) c->OnAdsDidError(m);
  }
  void OnAdsDidStart(const std::string& p) override {
    if (C* c = target_.Get()) c->OnAdsDidStart(p);
  }
  void OnAdsDidFinish(const std::string& p, ShowResult r) override {
    if (C* c = target_.Get()) c->OnAdsDidFinish(p, r);
  }
  bool Expired() const override { return !target_; }

 private:
  Ref<C> target_;
};
