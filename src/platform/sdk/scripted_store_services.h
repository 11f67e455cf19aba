#pragma once
// Analytics, review, update, tracking and intents for tests: calls are recorded, and the test
// answers each asynchronous request when it likes.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/intent_bridge.h"
#include "platform/sdk/review_sdk.h"
#include "platform/sdk/tracking_prompt.h"
#include "platform/sdk/update_sdk.h"

namespace sp {

class ScriptedAnalyticsSdk : public AnalyticsSdk {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override { pendingChecks.push_back(std::move(done)); }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  // Answers on a thread of its own, as the real check may.
  void CompleteDependencyCheck(DependencyStatus status);

  std::vector<std::function<void(DependencyStatus)>> pendingChecks{};
  std::vector<std::string> events{};
};

class ScriptedReviewSdk : public ReviewSdk {
 public:
  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override { pendingRequests.push_back(std::move(done)); }
  void LaunchReviewFlow(ReviewInfo info, std::function<void()> done) override;
  void CompleteRequest(ReviewErrorCode code);
  void CompleteLaunch();

  std::vector<std::function<void(ReviewErrorCode, ReviewInfo)>> pendingRequests{};
  std::vector<std::function<void()>> pendingLaunches{};
  std::vector<ReviewInfo> launched{};
  int requests{0};
};

class ScriptedUpdateSdk : public UpdateSdk {
 public:
  void RequestAppUpdateInfo(std::function<void(bool, AppUpdateInfo)> done) override { pendingInfo.push_back(std::move(done)); }
  void StartUpdate(AppUpdateInfo info, AppUpdateOptions options, std::function<void()> done) override;
  void CompleteInfo(bool succeeded, UpdateAvailability availability);
  void CompleteStart();  // the held update screen ends

  std::vector<std::function<void(bool, AppUpdateInfo)>> pendingInfo{};
  std::vector<AppUpdateOptions> started{};
  bool holdStarts{false};  // the update screen stays until CompleteStart
  std::vector<std::function<void()>> pendingStarts{};
};

class ScriptedTrackingPrompt : public TrackingPrompt {
 public:
  void Request(std::function<void(std::string)> done) override { pending.push_back(std::move(done)); }
  std::vector<std::function<void(std::string)>> pending{};
};

class ScriptedIntentBridge : public IntentBridge {
 public:
  std::optional<std::string> StartActivity(const Intent& intent) override;
  std::vector<Intent> started{};        // every attempt, failed or not
  std::set<std::string> missingApps{};  // store packages not installed
  bool noBrowser{false};                // web addresses fail too
};

}  // namespace sp
