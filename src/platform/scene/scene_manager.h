#pragma once
// Loads scene files additively on top of the main scene, and unloads them.
// Every completion and notification arrives on the frame thread, at the frame's scene step.
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace sp {

class Scene;

enum class LoadSceneMode { Single, Additive };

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

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  static std::string ScenePath(const std::string& name);  // assets/scenes/<name>.json

  Scene* LoadNow(const std::string& name);  // at once; for the main scene at launch. nullptr on failure
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);  // completes at the start of the next frame
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);  // read in the background
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);  // completes at the start of the next frame
  // Drops a load that has not completed: its scene never appears, nothing is raised, and the
  // operation reads done and failed. A background read still running is left to finish unseen.
  void CancelLoad(const std::shared_ptr<AsyncOperation>& op);

  Scene* activeScene();  // the first scene loaded (the main scene)
  Scene* GetSceneByName(const std::string& name) const;
  int sceneCount() const { return int(m_scenes.size()); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_scenes; }
  // Fixed-step runs wait for a background read at its first check, so every run takes the same frames.
  void setDeterministic(bool deterministic) { m_deterministic = deterministic; }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneLoadFailed;  // the scene's name; the error is in the log

  void ProcessCompletions();  // the frame loop's scene step
  void UnloadAll();

 private:
  struct Load {
    std::shared_ptr<AsyncOperation> op;
    LoadSceneMode mode{LoadSceneMode::Additive};
    bool background{false};
    std::future<std::pair<std::optional<nlohmann::json>, std::string>> parsed;  // document, or the error
    std::string error;
  };
  struct Unload {
    std::shared_ptr<AsyncOperation> op;
    Ref<Scene> scene;
  };
  Scene* Instantiate(const std::string& name, const nlohmann::json& doc, std::string* error);
  void Finish(Load& load, Scene* scene, const std::string& error);

  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::vector<std::unique_ptr<Load>> m_loads;
  std::vector<Unload> m_unloads;
  std::vector<std::future<std::pair<std::optional<nlohmann::json>, std::string>>> m_abandoned{};  // reads of cancelled loads
  bool m_deterministic{false};
};

}  // namespace sp
