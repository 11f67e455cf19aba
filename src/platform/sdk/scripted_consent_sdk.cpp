/*
 * Each consent request is stored with its callback in a list for its kind, and the matching
 * Complete call answers the oldest one through ServiceQueue.
 */
#include "platform/sdk/scripted_consent_sdk.h"

#include "platform/sdk/service_queue.h"

namespace sp {

namespace {
// Does nothing when no request waits, so a test may complete too often without harm. The entry is
// removed before its answer is queued, so two calls in a row answer two different requests.
void Answer(std::vector<ConsentSdk::Done>& pending, std::optional<FormError> error) {
  if (pending.empty()) return;
  auto done = std::move(pending.front());
  pending.erase(pending.begin());
  ServiceQueue::instance().Post([done = std::move(done), error] { done(error); });
}
}  // namespace

void ScriptedConsentSdk::Update(const ConsentRequestParameters& parameters, Done done) {
  updates.push_back(parameters);
  pendingUpdates.push_back(std::move(done));
}

void ScriptedConsentSdk::LoadAndShowConsentFormIfRequired(Done dismissed) {
  ++formRequests;
  pendingForms.push_back(std::move(dismissed));
}

void ScriptedConsentSdk::ShowPrivacyOptionsForm(Done dismissed) { pendingPrivacyForms.push_back(std::move(dismissed)); }

void ScriptedConsentSdk::CompleteUpdate(std::optional<FormError> error) { Answer(pendingUpdates, std::move(error)); }
void ScriptedConsentSdk::CompleteForm(std::optional<FormError> error) { Answer(pendingForms, std::move(error)); }
void ScriptedConsentSdk::CompletePrivacyForm(std::optional<FormError> error) { Answer(pendingPrivacyForms, std::move(error)); }

}  // namespace sp
