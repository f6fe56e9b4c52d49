#pragma once
// The adverts service the game talks to (through Advertisement::Service()). Implementations queue
// their callbacks; the frame loop delivers them once a frame by calling Tick, so a listener never
// runs inside Show and may itself call Show, add or remove listeners.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/advert_banner.h"
#include "platform/ads/advert_listener.h"

// The placements the game shows.
namespace AdvertPlacements {
inline constexpr const char* RewardedVideo = "rewardedVideo";
inline constexpr const char* WelcomeBanner = "welcomeBanner";
}  // namespace AdvertPlacements

class AdvertService {
 public:
  virtual ~AdvertService() = default;

  // Starts the service with the game's store identifier; a second call is harmless.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // Whether Initialize has been called.
  virtual bool IsInitialized() const = 0;
  // Whether an advert of this placement can be shown now.
  virtual bool IsReady(const std::string& placement) const = 0;
  // Shows an advert; the outcome arrives through the listeners' callbacks on a later frame edge.
  virtual void Show(const std::string& placement) = 0;
  // The banner.
  virtual AdvertBanner& Banner() = 0;

  // Adds a listener (adding the same one twice keeps one entry).
  void AddListener(std::shared_ptr<AdvertListener> listener);
  // Removes a listener; unknown ones are ignored.
  void RemoveListener(const std::shared_ptr<AdvertListener>& listener);
  // Listeners that are not expired.
  int ListenerCount() const;

  // Once a frame from the frame loop: advances the service by real seconds, delivers the
  // callbacks queued so far (those queued during delivery wait for the next Tick), then presents.
  void Tick(float unscaledDt);

 protected:
  // Per-frame work of an implementation (timers, keys).
  virtual void Advance(float /*unscaledDt*/) {}
  // After the callbacks: an implementation that draws something brings it up to date.
  virtual void Present() {}
  void PostReady(const std::string& placement);
  void PostError(const std::string& message);
  void PostStart(const std::string& placement);
  void PostFinish(const std::string& placement, ShowResult result);

 private:
  struct Event {
    enum class Kind { Ready, Error, Start, Finish } kind;
    std::string text;
    ShowResult result = ShowResult::Failed;
  };
  void Deliver();
  void Deliver(const Event& e, AdvertListener& l);
  std::vector<Event> pending_;
  std::vector<std::shared_ptr<AdvertListener>> listeners_;
};
