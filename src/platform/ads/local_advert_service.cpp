/*
 * Runs one house advert at a time as a small timed state machine. Show starts it, Advance adds up
 * real seconds, and End closes it from either a skip or the timer, posting the result and then a
 * new ready event. Callbacks are only queued here; the base class delivers them after Advance, and
 * Present then redraws the panel from this state.
 */
#include "platform/ads/local_advert_service.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/log/log.h"

namespace {
// Float frame times add up to a hair under the whole; this keeps a 3 s advert 3 s long.
constexpr double kTimeSlack = 1e-4;

bool Online() { return Input::InternetReachability() != NetworkReachability::NotReachable; }
}  // namespace

// A negative duration becomes 0, and the skip time is held between 0 and the duration: 8 with a
// duration of 5 becomes 5.
LocalAdvertService::LocalAdvertService(float durationSeconds, float skippableAfterSeconds,
                                       std::vector<std::string> placements, HouseAdvertTexts texts)
    : duration_(std::max(durationSeconds, 0.0f)),
      skippableAfter_(std::clamp(skippableAfterSeconds, 0.0f, std::max(durationSeconds, 0.0f))),
      placements_(placements.begin(), placements.end()),
      panel_(std::move(texts)) {}

void LocalAdvertService::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_) {
    Log::Info("Adverts: already initialised");
    return;
  }
  if (gameId.empty()) Log::Warning("Adverts: initialised without a game identifier");
  initialized_ = true;
  testMode_ = testMode;
  // Being offline still counts as initialised. IsReady asks about the network on each call, so it
  // can turn true later.
  if (!Online()) {
    Log::Info("Adverts: no network; no house advert can be loaded");
    return;
  }
  Log::Info(std::string("Adverts: house adverts ready") + (testMode ? " (test mode)" : ""));
  for (const std::string& p : placements_) PostReady(p);
}

bool LocalAdvertService::IsReady(const std::string& placement) const {
  return initialized_ && !showing_ && placements_.count(placement) > 0 && Online();
}

void LocalAdvertService::Show(const std::string& placement) {
  if (!IsReady(placement)) {
    Log::Warning("Adverts: \"" + placement + "\" is not ready");
    // A refused advert is reported through the queue too, so the caller hears of it by the same
    // path as a finished one.
    PostFinish(placement, ShowResult::Failed);
    return;
  }
  showing_ = true;
  startedThisFrame_ = true;
  placement_ = placement;
  elapsed_ = 0;
  Log::Info("Adverts: the house advert \"" + placement + "\" is on");
  PostStart(placement);
}

float LocalAdvertService::SecondsLeft() const {
  return showing_ ? static_cast<float>(std::max(0.0, duration_ - elapsed_)) : 0.0f;
}

float LocalAdvertService::SecondsUntilSkippable() const {
  return showing_ ? static_cast<float>(std::max(0.0, skippableAfter_ - elapsed_)) : 0.0f;
}

// The slack counts 2.99995 elapsed seconds as the full 3.
bool LocalAdvertService::CanSkip() const { return showing_ && elapsed_ + kTimeSlack >= skippableAfter_; }

bool LocalAdvertService::Skip() {
  if (!CanSkip()) return false;
  End(ShowResult::Skipped);
  return true;
}

void LocalAdvertService::End(ShowResult result) {
  // Copied first because placement_ is cleared before the name is used in the log and the events.
  const std::string placement = placement_;
  showing_ = false;
  placement_.clear();
  elapsed_ = 0;
  Log::Info("Adverts: the house advert \"" + placement + "\" ended: " + ShowResultName(result));
  PostFinish(placement, result);
  // The house advert is always there again for the next time.
  PostReady(placement);
}

void LocalAdvertService::Advance(float unscaledDt) {
  if (!showing_) return;
  // The frame that asked for the advert had mostly passed already; timing starts with the next.
  if (startedThisFrame_) {
    startedThisFrame_ = false;
    return;
  }
  elapsed_ += unscaledDt;
  // Time is added before the key is read, so Escape already works on the frame that reaches the
  // skip time. Returning after a skip keeps the advert from ending twice.
  if (Input::GetKeyDown("escape") && Skip()) return;
  if (elapsed_ + kTimeSlack >= duration_) End(ShowResult::Finished);
}

void LocalAdvertService::LocalBanner::Show(const std::string& placement) {
  // Unlike IsReady, this ignores showing_, so the banner can come up while the panel runs.
  if (!owner_.initialized_ || owner_.placements_.count(placement) == 0 || !Online()) {
    Log::Warning("Adverts: banner \"" + placement + "\" is not ready");
    return;
  }
  AdvertBanner::Show(placement);
}
