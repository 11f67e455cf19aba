#pragma once
// The mobile ads SDK as the game sees it: initialisation, the full-screen formats (app-open,
// interstitial, rewarded) and the banner. Every callback and event arrives on the frame thread,
// through the ServiceQueue; nothing of an ad is delivered after it was destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sp {

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner };

struct AdError {
  std::string message{};
};

struct Reward {
  std::string type{};
  double amount{0};
};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  std::string name{};
  AdapterState state{AdapterState::NotReady};
};
using InitializationStatus = std::vector<AdapterStatus>;  // in the SDK's map order

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  // onUserEarnedReward: rewarded ads only; it may come before or after the closed event.
  virtual void Show(std::function<void(Reward)> onUserEarnedReward = {}) = 0;
  virtual void Destroy() = 0;  // no event of this ad is delivered afterwards

  std::function<void()> OnAdFullScreenContentOpened{};
  std::function<void()> OnAdFullScreenContentClosed{};
};

enum class AdPosition { Top, Bottom };
struct AdSize {
  int width{0};   // density-independent pixels
  int height{0};
  static AdSize AnchoredAdaptivePortrait(int screenWidth);  // the adaptive anchored size at that width
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnBannerAdLoaded{};
  std::function<void(AdError)> OnBannerAdLoadFailed{};
};

class AdsSdk {
 public:
  using LoadCallback = std::function<void(std::unique_ptr<FullScreenAd>, std::optional<AdError>)>;
  virtual ~AdsSdk() = default;
  // No status (nullopt) means the SDK could not start.
  virtual void Initialize(std::function<void(std::optional<InitializationStatus>)> done) = 0;
  // The request configuration: false asks for non-personalised ads only. Told before Initialize
  // and again whenever the player's answer changes; ads shown from then on follow it.
  virtual void SetPersonalisedAds(bool personalised) = 0;
  virtual void Load(AdFormat format, const std::string& adUnitId, LoadCallback done) = 0;  // an empty request
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

}  // namespace sp
