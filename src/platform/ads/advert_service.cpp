/*
 * Queues advert events and hands them to the registered listeners in one batch per Tick. The Post
 * functions only append to pending_, so posting runs no listener code. Tick lets the
 * implementation advance first, then delivers, then presents: an event posted in Advance goes out
 * in the same Tick, and Present sees the state the callbacks left behind.
 */
#include "platform/ads/advert_service.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

const char* BannerPositionName(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopCenter: return "TopCenter";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomCenter: return "BottomCenter";
    case BannerPosition::BottomRight: return "BottomRight";
    case BannerPosition::Center: return "Center";
  }
  return "?";
}

void AdvertService::AddListener(std::shared_ptr<AdvertListener> listener) {
  if (!listener) {
    Log::Warning("Adverts: ignoring an empty listener");
    return;
  }
  // Expired entries are dropped here as well as after a delivery, so the list does not grow while
  // no events flow.
  std::erase_if(listeners_, [](const auto& l) { return l->Expired(); });
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(std::move(listener));
}

void AdvertService::RemoveListener(const std::shared_ptr<AdvertListener>& listener) {
  std::erase(listeners_, listener);
}

int AdvertService::ListenerCount() const {
  // Expired listeners can still sit in the list between clean-ups, so they are left out of the
  // count.
  return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->Expired(); }));
}

void AdvertService::PostReady(const std::string& placement) { pending_.push_back({Event::Kind::Ready, placement}); }
void AdvertService::PostError(const std::string& message) { pending_.push_back({Event::Kind::Error, message}); }
void AdvertService::PostStart(const std::string& placement) { pending_.push_back({Event::Kind::Start, placement}); }
void AdvertService::PostFinish(const std::string& placement, ShowResult result) {
  pending_.push_back({Event::Kind::Finish, placement, result});
}

void AdvertService::Deliver(const Event& e, AdvertListener& l) {
  // A failing listener is gameplay's fault; the others still hear about the advert.
  try {
    switch (e.kind) {
      case Event::Kind::Ready: l.OnAdsReady(e.text); break;
      case Event::Kind::Error: l.OnAdsDidError(e.text); break;
      case Event::Kind::Start: l.OnAdsDidStart(e.text); break;
      case Event::Kind::Finish: l.OnAdsDidFinish(e.text, e.result); break;
    }
  } catch (const std::exception& ex) {
    Log::Error(std::string("Adverts: a listener failed: ") + ex.what());
  } catch (...) {
    Log::Error("Adverts: a listener failed");
  }
}

void AdvertService::Tick(float unscaledDt) {
  Advance(unscaledDt);
  Deliver();
  Present();
}

void AdvertService::Deliver() {
  if (pending_.empty()) return;
  std::vector<Event> events;
  // The swap leaves pending_ empty before the first callback; an event that a callback posts lands
  // there and cannot disturb the loop over this batch.
  events.swap(pending_);
  for (const Event& e : events) {
    // A listener removed by an earlier callback hears no more; one added hears the next event.
    std::vector<std::shared_ptr<AdvertListener>> listeners = listeners_;
    for (const auto& l : listeners) {
      // The loop runs over a copy, which keeps a listener alive through its own removal; the live
      // list decides whether it is still called.
      if (l->Expired() || std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
      Deliver(e, *l);
    }
  }
  std::erase_if(listeners_, [](const auto& l) { return l->Expired(); });
}
