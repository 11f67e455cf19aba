#pragma once
// Loads scene files additively on top of the main scene, and unloads them. An engine system the
// boot adds: every completion and notification arrives on the frame thread, at the scene step.
//
//   auto* scenes = engine.AddSystem(std::make_unique<sp::SceneManager>());
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"

namespace sp {

class Scene;

enum class LoadSceneMode { Additive };

class AsyncOperation {
 public:
  float progress() const { return m_progress; }  // 0 to 1; stops at 0.9 while activation is held back
  bool isDone() const { return m_done; }
  bool failed() const { return m_failed; }
  bool allowSceneActivation() const { return m_allowActivation; }
  void setAllowSceneActivation(bool allow) { m_allowActivation = allow; }
  const std::string& sceneName() const { return m_name; }
  Event<AsyncOperation&> completed;  // raised once, when done (also when the load failed)

 private:
  friend class SceneManager;
  std::string m_name;
  float m_progress{0};
  bool m_done{false};
  bool m_failed{false};
  bool m_allowActivation{true};
};

class SceneManager : public EngineSystem, public SceneHost {
 public:
  SceneManager();
  ~SceneManager() override;
  static SceneManager* current();  // the running engine's, or nullptr

  static std::string ScenePath(const std::string& name);  // assets/scenes/<name>.json

  Scene* LoadNow(const std::string& name);  // at once; for the main scene at launch. nullptr on failure
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);  // completes at the start of the next frame
  // Read, and its assets loaded, in the background; the scene is built and activated in one frame
  // once they are ready. Fixed-step runs load it all at the first frame, so every run repeats.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);  // completes at the start of the next frame
  // Drops a load that has not completed: its scene never appears, nothing is raised, and the
  // operation reads done and failed. A background read still running is left to finish unseen.
  void CancelLoad(const std::shared_ptr<AsyncOperation>& op);
  // Threads a background load decodes its assets on; by default one fewer than the CPUs, 1 to 4.
  int workerCount() const { return m_workerCount; }
  void setWorkerCount(int workers);  // at least 1; loads started afterwards use it

  Scene* activeScene() override;  // the first scene loaded (the main scene)
  std::vector<Scene*> loadedScenes() const override;
  Scene* GetSceneByName(const std::string& name) const;
  int sceneCount() const { return int(m_scenes.size()); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_scenes; }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneLoadFailed;  // the scene's name; the error is in the log

  void OnSceneCompletions() override;
  void OnShutdown() override { UnloadAll(); }
  void UnloadAll();

 private:
  using Parsed = std::pair<std::optional<SceneDocument>, std::string>;  // document, or the error
  // A load's work on other threads, which must finish before what it fills is freed.
  struct Background {
    std::future<Parsed> parsed;
    std::unique_ptr<Assets::Prefetch> prefetch{};
    std::unique_ptr<std::atomic<size_t>> fetchedCount{};
    std::future<void> fetched;  // declared last: dropping it waits for the worker before the rest goes
    bool busy() const;
  };
  struct Load {
    std::shared_ptr<AsyncOperation> op;
    LoadSceneMode mode{LoadSceneMode::Additive};
    bool background{false};
    Background work{};
    bool read{false};  // doc or error holds the file's outcome
    std::optional<SceneDocument> doc{};
    std::string error{};
  };
  struct Unload {
    std::shared_ptr<AsyncOperation> op;
    Ref<Scene> scene;
  };
  bool ReadDocument(Load& load);
  void StartFetch(Load& load);
  bool Fetched(Load& load);
  void KeepAssetsInUse();
  Scene* Instantiate(const std::string& name, const SceneDocument& doc, std::string* error);
  void Finish(Load& load, Scene* scene, const std::string& error);

  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::vector<std::unique_ptr<Load>> m_loads;
  std::vector<Unload> m_unloads;
  std::vector<Background> m_abandoned{};  // work of cancelled loads, dropped once it has finished
  std::vector<std::shared_ptr<void>> m_keptAssets[2]{};  // in use at the last two unloads, older first
  int m_workerCount{DefaultWorkerCount()};
  static int DefaultWorkerCount();
};

}  // namespace sp
