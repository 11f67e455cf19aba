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

// Only the last scene asked for may arrive, or a quick second choice would leave two content scenes.
void SceneLoader::Supersede() {
  if (!m_asked) return;
  m_asked->completed.Remove(this);
  if (SceneManager* scenes = SceneManager::current()) scenes->CancelLoad(m_asked);
  m_asked = nullptr;
  ao = nullptr;
}

void SceneLoader::Load(const std::string& sceneName) {
  Unload();
  Supersede();
  // In the background too, so the old scene's screen keeps drawing while the assets load.
  if (SceneManager* scenes = SceneManager::current()) m_asked = scenes->LoadSceneAsync(sceneName, LoadSceneMode::Additive);
  Show();
  if (loaderUI) loaderUI->SetProgress(1);
}

void SceneLoader::LoadAsync(const std::string& sceneName, LoadSceneMode mode) {
  Unload();
  Supersede();
  Show();
  if (loaderUI) loaderUI->SetProgress(0);
  StartTask(LoadSceneAsync(sceneName, mode));
}

Task SceneLoader::LoadSceneAsync(std::string sceneName, LoadSceneMode mode) {
  SceneManager* scenes = SceneManager::current();
  if (!scenes) co_return;
  ao = scenes->LoadSceneAsync(sceneName, mode);
  m_asked = ao;
  const std::shared_ptr<AsyncOperation> op = ao;  // a later load replaces ao; this task then ends
  op->completed.Add(this, [this](AsyncOperation& done) { OnAsyncComplete(done); });
  op->setAllowSceneActivation(false);
  // Loads stop reporting at 0.9 until allowed to activate; from there the bar shows full.
  while (ao == op && !op->isDone()) {
    float p = op->progress();
    if (p >= 0.9f) {
      op->setAllowSceneActivation(true);
      p = 1;
    }
    if (loaderUI) loaderUI->SetProgress(p);
    co_await NextFrame();
  }
}

void SceneLoader::OnAsyncComplete(AsyncOperation& operation) {
  operation.completed.Remove(this);
  if (ao.get() == &operation) ao = nullptr;
  // A failed load may already have asked for the fallback, whose screen stays up.
  if (m_asked.get() != &operation) return;
  m_asked = nullptr;
  Hide();
}

void SceneLoader::SceneLoaded(Scene& scene, LoadSceneMode mode) {
  (void)mode;
  curScene = &scene;
  m_fellBack = false;
  if (m_asked && m_asked->isDone()) m_asked = nullptr;
  Hide();
}

void SceneLoader::SceneLoadFailed(const std::string& sceneName) {
  // The old content scene is gone by now: without a fallback the player would face an empty screen.
  if (sceneName != kFallbackScene && !m_fellBack) {
    Log::Error("Loading \"{}\" failed; showing \"{}\" instead.", sceneName, kFallbackScene);
    m_fellBack = true;
    Load(kFallbackScene);
    return;
  }
  // Once only, never a loop: the main scene stays and the loading screen must not stay up.
  Log::Error("Loading \"{}\" failed; the loading screen is hidden.", sceneName);
  m_asked = nullptr;
  Hide();
}

}  // namespace sp
