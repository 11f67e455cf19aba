#include "services/app_update_man.h"

#include "platform/sdk/platform_services.h"

namespace sp {

namespace {
// What a task waits on: the SDK's answer lands here, unless the task has ended by then.
template <class T> struct Answer {
  bool done{false};
  T value{};
};
}  // namespace

void AppUpdateMan::OnFirstFrame() {
  appUpdateManager = &PlatformServices::update();
  StartTask(CheckForUpdate());
}

void AppUpdateMan::UpdateApp() {
  if (!appUpdateManager) appUpdateManager = &PlatformServices::update();
  StartTask(CheckForUpdate());
}

Task AppUpdateMan::CheckForUpdate() {
  auto answer = std::make_shared<Answer<std::pair<bool, AppUpdateInfo>>>();
  std::weak_ptr<Answer<std::pair<bool, AppUpdateInfo>>> into = answer;
  appUpdateManager->RequestAppUpdateInfo([into](bool succeeded, AppUpdateInfo info) {
    if (auto a = into.lock()) a->done = true, a->value = {succeeded, info};
  });
  while (!answer->done) co_await NextFrame();
  if (!answer->value.first || answer->value.second.updateAvailability != UpdateAvailability::UpdateAvailable) co_return;
  AppUpdateOptions appUpdateOptions;
  appUpdateOptions.immediate = true;
  appUpdateOptions.allowAssetPackDeletion = false;
  StartTask(StartImmediateUpdate(answer->value.second, appUpdateOptions));
}

Task AppUpdateMan::StartImmediateUpdate(AppUpdateInfo appUpdateInfoResult, AppUpdateOptions appUpdateOptions) {
  auto ended = std::make_shared<bool>(false);
  std::weak_ptr<bool> into = ended;
  m_updating = true;
  appUpdateManager->StartUpdate(appUpdateInfoResult, appUpdateOptions, [into] {
    if (auto e = into.lock()) *e = true;
  });
  // The store's own update screen takes over meanwhile; its outcome is not ours to judge.
  while (!*ended) co_await NextFrame();
  m_updating = false;
}

}  // namespace sp
