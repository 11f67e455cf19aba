#pragma once
// House ads: the sample catalogue's other games, drawn full screen by the engine with an "Ad"
// mark, a countdown and a close button when it ends. Loads take the configured latency and fill.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/ads_sdk.h"

namespace sp {

class IntentBridge;

struct HouseCreative {
  std::string package{};
  std::string title{};
  std::string picture{};  // full path of its picture
};

class DesktopAdsSdk : public AdsSdk {
 public:
  static constexpr double kShortSeconds = 5;     // interstitial and app-open
  static constexpr double kRewardedSeconds = 15;

  DesktopAdsSdk(double latency, double fill, std::vector<HouseCreative> creatives, std::string playWebHost,
                IntentBridge* intents);
  void Initialize(std::function<void(std::optional<InitializationStatus>)> done) override;
  void SetPersonalisedAds(bool personalised) override;
  void Load(AdFormat format, const std::string& adUnitId, LoadCallback done) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;

  static std::vector<HouseCreative> ReadCatalogue(const std::string& catalogueDir, const std::string& ownPackage);

 private:
  double m_latency{1};
  double m_fill{1};
  std::vector<HouseCreative> m_creatives{};
  std::string m_playWebHost{};
  std::shared_ptr<bool> m_personalised{std::make_shared<bool>(false)};  // non-personalised until told
  IntentBridge* m_intents{nullptr};
};

}  // namespace sp
