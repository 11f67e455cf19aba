#pragma once
// Swaps the content scene on top of the main scene, behind the loading screen (its own object).
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"
#include "platform/scene/scene_manager.h"

namespace sp {

class Scene;
class UILoader;

class SceneLoader : public Behaviour {
 public:
  static constexpr const char* kFallbackScene = "UI";

  static void DescribeFields(Fields<SceneLoader>& f);

  void Load(const std::string& sceneName);                         // bar full at once
  void LoadAsync(const std::string& sceneName, LoadSceneMode mode);  // bar follows the load
  void Unload();

  Ref<UILoader> loaderUI;
  Ref<Scene> curScene;
  std::shared_ptr<AsyncOperation> ao;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Task LoadSceneAsync(std::string sceneName, LoadSceneMode mode);
  void OnAsyncComplete(AsyncOperation& operation);
  void SceneLoaded(Scene& scene, LoadSceneMode mode);
  void SceneLoadFailed(const std::string& sceneName);
  void Show();
  void Hide();
  void Supersede();  // the load asked for before this one will never show

  std::shared_ptr<AsyncOperation> m_asked{};  // the last load asked for, by either call
  bool m_fellBack{false};                     // "UI" was loaded because a load failed
};

}  // namespace sp
