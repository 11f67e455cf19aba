/*
 * Requests from the game are only recorded here, and the test answers them later through
 * ServiceQueue. A filled load creates a ScriptedAd record shared by the test, the SDK's list and
 * the handle given to the game. Showing the handle stores the reward callback in the record; the
 * test then calls Open, EarnReward and Close on that record to send events back through the
 * handle.
 */
#include "platform/sdk/scripted_ads_sdk.h"

#include "platform/sdk/service_queue.h"

namespace sp {

namespace {

// What the game holds: a handle that forwards to the test's record.
class ScriptedAdHandle : public FullScreenAd {
 public:
  // The record's callbacks point back at this handle, so they must be cleared before it dies;
  // Destroy does that.
  explicit ScriptedAdHandle(std::shared_ptr<ScriptedAd> ad) : m_ad(std::move(ad)) {
    // Copies: a handler may destroy this handle, and the handler with it, while it runs.
    m_ad->opened = [this] { if (auto fn = OnAdFullScreenContentOpened) fn(); };
    m_ad->closed = [this] { if (auto fn = OnAdFullScreenContentClosed) fn(); };
  }
  ~ScriptedAdHandle() override { Destroy(); }
  bool CanShowAd() const override { return !m_ad->destroyed && m_ad->canShow; }
  // Raises no event by itself: the test decides if and when the ad opens, pays or closes.
  void Show(std::function<void(Reward)> onUserEarnedReward) override {
    ++m_ad->shows;
    m_ad->earned = std::move(onUserEarnedReward);
  }
  void Destroy() override {
    // The game may destroy the ad itself before the destructor calls this again.
    if (m_ad->destroyed) return;
    m_ad->destroyed = true;
    // Open and Close look at these at delivery, so an event already queued finds nothing to call.
    m_ad->opened = nullptr;
    m_ad->closed = nullptr;
    m_ad->life.reset();
  }

 private:
  std::shared_ptr<ScriptedAd> m_ad;
};

class ScriptedBanner : public BannerView {
 public:
  void Load() override {}
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
};

}  // namespace

void ScriptedAd::Open() {
  // The queued call captures the record as a bare pointer, so it is posted with the life token
  // that the record holds.
  ServiceQueue::instance().Post(life, [this] { if (auto fn = opened) fn(); });
}

void ScriptedAd::Close() {
  ServiceQueue::instance().Post(life, [this] { if (auto fn = closed) fn(); });
}

void ScriptedAd::EarnReward(Reward reward) {
  // The reward callback belongs to whoever showed the ad, not to the ad: it may outlive it.
  ServiceQueue::instance().Post([fn = earned, reward] { if (fn) fn(reward); });
}

void ScriptedAdsSdk::Initialize(std::function<void(std::optional<InitializationStatus>)> done) {
  ++initializeCalls;
  pendingInitialize.push_back(std::move(done));
}

void ScriptedAdsSdk::Load(AdFormat format, const std::string& adUnitId, LoadCallback done) {
  // The format is used directly as an index, so its values must stay below the array's 4.
  ++loadCalls[int(format)];
  pendingLoads.push_back({format, adUnitId, std::move(done)});
}

std::unique_ptr<BannerView> ScriptedAdsSdk::CreateBanner(const std::string&, AdSize, AdPosition) {
  ++bannersCreated;
  return std::make_unique<ScriptedBanner>();
}

void ScriptedAdsSdk::CompleteInitialize(std::optional<InitializationStatus> status) {
  if (pendingInitialize.empty()) return;
  // Oldest request first. It leaves the list before its answer is queued, so each request is
  // answered once.
  auto done = std::move(pendingInitialize.front());
  pendingInitialize.erase(pendingInitialize.begin());
  ServiceQueue::instance().Post([done = std::move(done), status] { done(status); });
}

bool ScriptedAdsSdk::HasPendingLoad(AdFormat format) const {
  for (auto& l : pendingLoads)
    if (l.format == format) return true;
  return false;
}

std::shared_ptr<ScriptedAd> ScriptedAdsSdk::CompleteLoad(AdFormat format, bool fill) {
  for (auto it = pendingLoads.begin(); it != pendingLoads.end(); ++it) {
    if (it->format != format) continue;
    // Moved out first, since erasing destroys the entry and invalidates the iterator. With loads
    // A, B, A pending, completing B takes the second and leaves both A in order.
    PendingLoad load = std::move(*it);
    pendingLoads.erase(it);
    std::shared_ptr<ScriptedAd> ad;
    if (fill) {
      ad = std::make_shared<ScriptedAd>();
      ad->format = format;
      ad->adUnitId = load.adUnitId;
      ads.push_back(ad);
    }
    // The handle is made only at delivery, while the test gets the record at once. A null result
    // means either no fill or no pending load of this format.
    ServiceQueue::instance().Post([done = std::move(load.done), ad] {
      if (ad) done(std::make_unique<ScriptedAdHandle>(ad), std::nullopt);
      else done(nullptr, AdError{"No fill."});
    });
    return ad;
  }
  return nullptr;
}

std::shared_ptr<ScriptedAd> ScriptedAdsSdk::LastAd(AdFormat format) const {
  // Walks from the newest back; ads the game has destroyed are still in the list and can be
  // returned.
  for (auto it = ads.rbegin(); it != ads.rend(); ++it)
    if ((*it)->format == format) return *it;
  return nullptr;
}

}  // namespace sp
