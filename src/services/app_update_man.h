#pragma once
// Asks the store at start whether a newer version exists and, if so, runs the immediate update.
#include <memory>

#include "platform/core/component.h"
#include "platform/sdk/update_sdk.h"

namespace sp {

class AppUpdateMan : public Behaviour {
 public:
  void UpdateApp();  // checks again
  bool updating() const { return m_updating; }  // the update screen covers the game
  UpdateSdk* appUpdateManager{nullptr};

 protected:
  void OnFirstFrame() override;

 private:
  Task CheckForUpdate();
  Task StartImmediateUpdate(AppUpdateInfo appUpdateInfoResult, AppUpdateOptions appUpdateOptions);
  bool m_updating{false};
};

}  // namespace sp
