#pragma once
// The analytics SDK: a dependency check at start and named events.
#include <functional>
#include <string>
#include <string_view>

namespace sp {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissingPermission, UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

// The SDK's rule for event names: 1..40 letters, digits and underscores, a letter first,
// and none of its reserved prefixes.
bool IsValidAnalyticsEventName(std::string_view name);
bool HasReservedAnalyticsPrefix(std::string_view name);

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // May complete on another thread; the answer must only be logged.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(const std::string& name) = 0;  // no parameters; an invalid name is dropped silently
};

}  // namespace sp
