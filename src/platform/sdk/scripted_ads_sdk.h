#pragma once
// The ads SDK for tests: every load, show, open, close and earned reward happens when the test
// says, and reaches the game at the next delivery, like the real SDK's answers.
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdk/ads_sdk.h"

namespace sp {

// One ad the scripted SDK handed out; the test drives it through this even after the game
// destroyed its handle (events of a destroyed ad are then dropped, as the real SDK does).
struct ScriptedAd {
  AdFormat format{AdFormat::Interstitial};
  std::string adUnitId{};
  bool canShow{true};
  int shows{0};
  bool destroyed{false};
  std::function<void(Reward)> earned{};
  std::function<void()> opened{};
  std::function<void()> closed{};

  void Open();                            // the opened event
  void Close();                           // the closed event
  void EarnReward(Reward reward = {"coins", 1});  // the earned-reward callback of the last show
  std::shared_ptr<const void> life{std::make_shared<int>(0)};
};

class ScriptedAdsSdk : public AdsSdk {
 public:
  struct PendingLoad {
    AdFormat format{AdFormat::Interstitial};
    std::string adUnitId{};
    LoadCallback done{};
  };

  void Initialize(std::function<void(std::optional<InitializationStatus>)> done) override;
  void SetPersonalisedAds(bool personalised) override { personalisedAds.push_back(personalised); }
  void Load(AdFormat format, const std::string& adUnitId, LoadCallback done) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;

  // Test side.
  void CompleteInitialize(std::optional<InitializationStatus> status);
  bool HasPendingLoad(AdFormat format) const;
  // Answers the oldest pending load of that format; returns the ad (nullptr for a failure).
  std::shared_ptr<ScriptedAd> CompleteLoad(AdFormat format, bool fill = true);
  std::shared_ptr<ScriptedAd> LastAd(AdFormat format) const;

  int initializeCalls{0};
  std::vector<std::function<void(std::optional<InitializationStatus>)>> pendingInitialize{};
  std::vector<PendingLoad> pendingLoads{};
  std::vector<std::shared_ptr<ScriptedAd>> ads{};
  int loadCalls[4]{0, 0, 0, 0};  // per AdFormat
  int bannersCreated{0};
  std::vector<bool> personalisedAds{};  // every request configuration the game set, in order
};

}  // namespace sp
