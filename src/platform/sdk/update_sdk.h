#pragma once
// The store's in-app update library. Completions arrive on the frame thread.
#include <functional>

namespace sp {

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress };
struct AppUpdateInfo {
  UpdateAvailability updateAvailability{UpdateAvailability::Unknown};
};
struct AppUpdateOptions {
  bool immediate{true};
  bool allowAssetPackDeletion{false};
};

class UpdateSdk {
 public:
  virtual ~UpdateSdk() = default;
  virtual void RequestAppUpdateInfo(std::function<void(bool succeeded, AppUpdateInfo info)> done) = 0;
  virtual void StartUpdate(AppUpdateInfo info, AppUpdateOptions options, std::function<void()> done) = 0;
};

}  // namespace sp
