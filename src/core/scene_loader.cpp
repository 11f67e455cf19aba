#include "core/scene_loader.h"

#include "core/ui_loader.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"

namespace sp {

void SceneLoader::DescribeFields(Fields<SceneLoader>& f) { f.Field("loaderUI", &SceneLoader::loaderUI); }

// Listens only while shown, that is while a load runs, so it records only the scenes it loaded.
void SceneLoader::OnEnabled() {
  SceneManager* scenes = SceneManager::current();
  if (!scenes) return;
  scenes->sceneLoaded.Add(this, [this](Scene& s, LoadSceneMode m) { SceneLoaded(s, m); });
  scenes->sceneLoadFailed.Add(this, [this](const std::string& name) { SceneLoadFailed(name); });
}

void SceneLoader::OnDisabled() {
  SceneManager* scenes = SceneManager::current();
  if (!scenes) return;
  scenes->sceneLoaded.Remove(this);
  scenes->sceneLoadFailed.Remove(this);
}

void SceneLoader::Show() {
  sceneObject().SetActive(true);
  if (loaderUI) loaderUI->sceneObject().SetActive(true);
}

void SceneLoader::Hide() {
  sceneObject().SetActive(false);
  if (loaderUI) loaderUI->sceneObject().SetActive(false);
}

void SceneLoader::Unload() {
  if (curScene && curScene->isLoaded() && SceneManager::current()) SceneManager::current()->UnloadSceneAsync(curScene.get());
}

void SceneLoader::Load(const std::string& sceneName) {
  Unload();
  if (SceneManager* scenes = SceneManager::current()) scenes->LoadScene(sceneName, LoadSceneMode::Additive);
  Show();
  if (loaderUI) loaderUI->SetProgress(1);
}

void SceneLoader::LoadAsync(const std::string& sceneName, LoadSceneMode mode) {
  Unload();
  Show();
  if (loaderUI) loaderUI->SetProgress(0);
  StartTask(LoadSceneAsync(sceneName, mode));
}

Task SceneLoader::LoadSceneAsync(std::string sceneName, LoadSceneMode mode) {
  SceneManager* scenes = SceneManager::current();
  if (!scenes) co_return;
  ao = scenes->LoadSceneAsync(sceneName, mode);
  ao->completed.Add(this, [this](AsyncOperation& op) { OnAsyncComplete(op); });
  ao->setAllowSceneActivation(false);
  // Loads stop reporting at 0.9 until allowed to activate; from there the bar shows full.
  while (ao && !ao->isDone()) {
    float p = ao->progress();
    if (p >= 0.9f) {
      ao->setAllowSceneActivation(true);
      p = 1;
    }
    if (loaderUI) loaderUI->SetProgress(p);
    co_await NextFrame();
  }
}

void SceneLoader::OnAsyncComplete(AsyncOperation& operation) {
  Hide();
  operation.completed.Remove(this);
  ao = nullptr;
}

void SceneLoader::SceneLoaded(Scene& scene, LoadSceneMode mode) {
  (void)mode;
  curScene = &scene;
  Hide();
}

void SceneLoader::SceneLoadFailed(const std::string& sceneName) {
  // The loading screen must not stay up; the error is already in the log.
  Log::Error("Loading \"{}\" failed; the loading screen is hidden.", sceneName);
  Hide();
}

}  // namespace sp
