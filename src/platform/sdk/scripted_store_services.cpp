/*
 * Plays the store side of the game's requests under a test's control. A request's callback is kept
 * in a pending list until a Complete call takes the oldest one; with none pending, the call does
 * nothing. Review and update answers then go through ServiceQueue, so the game sees them at the
 * next delivery, while the dependency check answers on a thread and an intent answers at once.
 */
#include "platform/sdk/scripted_store_services.h"

#include <thread>

#include "platform/sdk/service_queue.h"

namespace sp {

void ScriptedAnalyticsSdk::CompleteDependencyCheck(DependencyStatus status) {
  if (pendingChecks.empty()) return;
  auto done = std::move(pendingChecks.front());
  pendingChecks.erase(pendingChecks.begin());
  // The join means the callback has finished when this returns, so a test can look at its effects
  // straight away. The caller must not hold a lock the callback takes, or both wait forever.
  std::thread([done = std::move(done), status] { done(status); }).join();
}

void ScriptedReviewSdk::LaunchReviewFlow(ReviewInfo info, std::function<void()> done) {
  launched.push_back(info);
  pendingLaunches.push_back(std::move(done));
}

void ScriptedReviewSdk::CompleteRequest(ReviewErrorCode code) {
  if (pendingRequests.empty()) return;
  auto done = std::move(pendingRequests.front());
  pendingRequests.erase(pendingRequests.begin());
  // Counted up before use, so the first answer carries id 1 and never the default 0; a Failure
  // answer uses up an id too.
  const ReviewInfo info{++requests};
  ServiceQueue::instance().Post([done = std::move(done), code, info] { done(code, info); });
}

void ScriptedReviewSdk::CompleteLaunch() {
  if (pendingLaunches.empty()) return;
  auto done = std::move(pendingLaunches.front());
  pendingLaunches.erase(pendingLaunches.begin());
  ServiceQueue::instance().Post(std::move(done));
}

void ScriptedUpdateSdk::StartUpdate(AppUpdateInfo, AppUpdateOptions options, std::function<void()> done) {
  started.push_back(options);
  // Without holdStarts the update screen ends at the next delivery, with no CompleteStart needed.
  if (holdStarts) pendingStarts.push_back(std::move(done));
  else ServiceQueue::instance().Post(std::move(done));
}

void ScriptedUpdateSdk::CompleteStart() {
  if (pendingStarts.empty()) return;
  ServiceQueue::instance().Post(std::move(pendingStarts.front()));
  pendingStarts.erase(pendingStarts.begin());
}

void ScriptedUpdateSdk::CompleteInfo(bool succeeded, UpdateAvailability availability) {
  if (pendingInfo.empty()) return;
  auto done = std::move(pendingInfo.front());
  pendingInfo.erase(pendingInfo.begin());
  ServiceQueue::instance().Post([done = std::move(done), succeeded, availability] { done(succeeded, AppUpdateInfo{availability}); });
}

std::optional<std::string> ScriptedIntentBridge::StartActivity(const Intent& intent) {
  started.push_back(intent);
  const bool web = intent.data.rfind("https://", 0) == 0 || intent.data.rfind("http://", 0) == 0;
  if (web && intent.package.empty()) {
    if (noBrowser) return "No Activity found to handle Intent { act=" + intent.action + " dat=" + intent.data + " }";
    return std::nullopt;
  }
  if (missingApps.count(intent.package) || intent.package.empty())
    return "No Activity found to handle Intent { act=" + intent.action + " dat=" + intent.data + " pkg=" + intent.package + " }";
  return std::nullopt;
}

}  // namespace sp
