#pragma once
// The desktop's analytics file, review and update dialogs, tracking answer and link opener.
#include <cstdio>
#include <string>

#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/intent_bridge.h"
#include "platform/sdk/review_sdk.h"
#include "platform/sdk/tracking_prompt.h"
#include "platform/sdk/update_sdk.h"

namespace sp {

// Events as JSON lines in analytics.jsonl: {"t": seconds since start, "name": ..., "params": {}}.
class DesktopAnalyticsSdk : public AnalyticsSdk {
 public:
  explicit DesktopAnalyticsSdk(std::string path) : m_path(std::move(path)) {}
  ~DesktopAnalyticsSdk() override;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
  void LogEvent(const std::string& name) override;

 private:
  std::string m_path{};
  std::FILE* m_file{nullptr};
  bool m_failed{false};
};

class DesktopReviewSdk : public ReviewSdk {
 public:
  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override;
  void LaunchReviewFlow(ReviewInfo info, std::function<void()> done) override;

 private:
  int m_requests{0};
};

class DesktopUpdateSdk : public UpdateSdk {
 public:
  DesktopUpdateSdk(bool available, std::string storePage, IntentBridge* intents)
      : m_available(available), m_storePage(std::move(storePage)), m_intents(intents) {}
  void RequestAppUpdateInfo(std::function<void(bool, AppUpdateInfo)> done) override;
  void StartUpdate(AppUpdateInfo info, AppUpdateOptions options, std::function<void()> done) override;

 private:
  bool m_available{false};
  std::string m_storePage{};
  IntentBridge* m_intents{nullptr};
};

class DesktopTrackingPrompt : public TrackingPrompt {
 public:
  void Request(std::function<void(std::string)> done) override;  // answers "true" at once
};

// No store apps on a desktop: store schemes fail as on a phone without that store; web
// addresses open in the browser (only logged in headless runs).
class DesktopIntentBridge : public IntentBridge {
 public:
  explicit DesktopIntentBridge(bool headless) : m_headless(headless) {}
  std::optional<std::string> StartActivity(const Intent& intent) override;

 private:
  bool m_headless{false};
};

}  // namespace sp
