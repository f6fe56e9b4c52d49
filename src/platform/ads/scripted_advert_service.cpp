/*
 * Stands in for an adverts service in tests: ready_ and results_ decide what each Show reports,
 * and calls_ keeps a text log in call order. Show posts its outcome at once or parks it in
 * running_, which Advance counts down one tick per call. The nested banner writes to the same log
 * before handing the call to its base class.
 */
#include "platform/ads/scripted_advert_service.h"

ScriptedAdvertService::ScriptedAdvertService() = default;

void ScriptedAdvertService::Initialize(const std::string& gameId, bool testMode) {
  // Logged before the guard, so a repeated Initialize shows in the log though it leaves gameId_
  // and testMode_ alone.
  calls_.push_back("Initialize " + gameId + (testMode ? " test" : " live"));
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

bool ScriptedAdvertService::IsReady(const std::string& placement) const {
  calls_.push_back("IsReady " + placement);
  auto it = ready_.find(placement);
  return it != ready_.end() && it->second;
}

void ScriptedAdvertService::Show(const std::string& placement) {
  calls_.push_back("Show " + placement);
  auto it = ready_.find(placement);
  if (it == ready_.end() || !it->second) {
    PostFinish(placement, ShowResult::Failed);
    return;
  }
  PostStart(placement);
  if (finishDelay_ <= 0) {
    auto r = results_.find(placement);
    PostFinish(placement, r == results_.end() ? ShowResult::Finished : r->second);
  } else {
    // With a delay of 2 the entry holds 3, and its finish is posted by the third Advance.
    running_.push_back({placement, finishDelay_ + 1});  // this frame's edge does not count
  }
}

void ScriptedAdvertService::SetReady(const std::string& placement, bool ready, bool announce) {
  // An unknown placement is inserted as false, so its first SetReady(true) counts as a change and
  // can announce.
  const bool was = ready_[placement];
  ready_[placement] = ready;
  if (ready && !was && announce) PostReady(placement);
}

void ScriptedAdvertService::SetResult(const std::string& placement, ShowResult result) { results_[placement] = result; }

int ScriptedAdvertService::CountCalls(std::string_view prefix) const {
  int n = 0;
  for (const std::string& c : calls_)
    if (std::string_view(c).substr(0, prefix.size()) == prefix) ++n;
  return n;
}

void ScriptedAdvertService::Advance(float) {
  for (auto it = running_.begin(); it != running_.end();) {
    if (--it->ticksLeft > 0) {
      ++it;
      continue;
    }
    // The result is looked up at the finish, so a SetResult made during the delay still counts.
    auto r = results_.find(it->placement);
    PostFinish(it->placement, r == results_.end() ? ShowResult::Finished : r->second);
    it = running_.erase(it);
  }
}

void ScriptedAdvertService::ScriptedBanner::SetPosition(BannerPosition position) {
  owner_.calls_.push_back(std::string("Banner.SetPosition ") + BannerPositionName(position));
  AdvertBanner::SetPosition(position);
}

void ScriptedAdvertService::ScriptedBanner::Show(const std::string& placement) {
  owner_.calls_.push_back("Banner.Show " + placement);
  AdvertBanner::Show(placement);
}

void ScriptedAdvertService::ScriptedBanner::Hide() {
  owner_.calls_.push_back("Banner.Hide");
  AdvertBanner::Hide();
}
