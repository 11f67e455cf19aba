#include "platform/scene/scene_manager.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"

namespace sp {

namespace {
bool ValidName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}
}  // namespace

namespace {
SceneManager* g_current{nullptr};
}

SceneManager::SceneManager() {
  if (!g_current) g_current = this;
}

SceneManager::~SceneManager() {
  UnloadAll();
  if (g_current == this) g_current = nullptr;
}

SceneManager* SceneManager::current() { return g_current; }

std::string SceneManager::ScenePath(const std::string& name) { return Assets::Path("scenes/" + name + ".json"); }

Scene* SceneManager::Instantiate(const std::string& name, const nlohmann::json& doc, std::string* error) {
  auto scene = std::make_unique<Scene>(name);
  std::vector<std::string> errors;
  if (!SceneFile::Build(doc, ScenePath(name), *scene, errors)) {
    for (auto& e : errors) Log::Error("{}", e);
    *error = fmt::format("Scene \"{}\" failed to load: {} error(s) in its file, listed above.", name, errors.size());
    return nullptr;
  }
  Scene* raw = scene.get();
  m_scenes.push_back(std::move(scene));
  raw->Activate();
  Log::Info("Scene \"{}\" loaded", name);
  return raw;
}

Scene* SceneManager::LoadNow(const std::string& name) {
  std::string error = ValidName(name) ? "" : fmt::format("\"{}\" is not a scene name", name);
  std::optional<nlohmann::json> doc;
  if (error.empty()) doc = SceneFile::Read(ScenePath(name), &error);
  Scene* scene = doc ? Instantiate(name, *doc, &error) : nullptr;
  if (!scene) {
    Log::Error("{}", error);
    return nullptr;
  }
  sceneLoaded.Raise(*scene, LoadSceneMode::Additive);
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto load = std::make_unique<Load>();
  load->op = std::make_shared<AsyncOperation>();
  load->op->m_name = name;
  load->mode = mode;
  auto op = load->op;
  m_loads.push_back(std::move(load));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = LoadScene(name, mode);
  Load& load = *m_loads.back();
  load.background = true;
  if (ValidName(name)) {
    const std::string path = ScenePath(name);
    load.parsed = std::async(std::launch::async, [path] {
      std::string error;
      auto doc = SceneFile::Read(path, &error);
      return std::make_pair(std::move(doc), error);
    });
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  op->m_name = scene ? scene->name() : "";
  m_unloads.push_back({op, Ref<Scene>(scene)});
  return op;
}

void SceneManager::CancelLoad(const std::shared_ptr<AsyncOperation>& op) {
  if (!op || op->m_done) return;
  for (auto& load : m_loads) {
    if (load->op != op) continue;
    // Waiting for the read here would stall the frame; it is collected once it is ready.
    if (load->parsed.valid()) m_abandoned.push_back(std::move(load->parsed));
    op->m_done = true;
    op->m_failed = true;
    load->op = nullptr;  // ProcessCompletions skips it and drops it
    return;
  }
}

Scene* SceneManager::activeScene() {
  if (m_scenes.empty()) {
    // Objects made before any scene file (tests, tools) still need a home.
    m_scenes.push_back(std::make_unique<Scene>("Untitled"));
    m_scenes.back()->Activate();
  }
  return m_scenes.front().get();
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : m_scenes) out.push_back(s.get());
  return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : m_scenes)
    if (s->name() == name && s->isLoaded()) return s.get();
  return nullptr;
}

void SceneManager::Finish(Load& load, Scene* scene, const std::string& error) {
  AsyncOperation& op = *load.op;
  op.m_done = true;
  op.m_progress = 1;
  if (scene) {
    sceneLoaded.Raise(*scene, load.mode);
  } else {
    op.m_failed = true;
    Log::Error("{}", error);
    sceneLoadFailed.Raise(op.m_name);
  }
  op.completed.Raise(op);
}

void SceneManager::OnSceneCompletions() {
  std::vector<Unload> unloads;
  unloads.swap(m_unloads);
  for (auto& u : unloads) {
    if (Scene* s = u.scene.get()) {
      s->DestroyAll();
      Log::Info("Scene \"{}\" unloaded", s->name());
      std::erase_if(m_scenes, [s](auto& p) { return p.get() == s; });
    }
    u.op->m_done = true;
    u.op->m_progress = 1;
    u.op->completed.Raise(*u.op);
  }

  // Loads started by the callbacks below complete in a later frame.
  const size_t n = m_loads.size();
  for (size_t i = 0; i < n; ++i) {
    Load& load = *m_loads[i];
    if (!load.op) continue;  // cancelled, perhaps by a callback of an earlier load in this loop
    const std::string& name = load.op->m_name;
    std::optional<nlohmann::json> doc;
    std::string error;
    if (!ValidName(name)) {
      error = fmt::format("\"{}\" is not a scene name", name);
    } else if (!load.background) {
      doc = SceneFile::Read(ScenePath(name), &error);
    } else {
      // Fixed-step runs wait for the read at its first check, so every run takes the same frames.
      if (Time::deterministic()) load.parsed.wait();
      if (load.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
      load.op->m_progress = 0.9f;
      if (!load.op->m_allowActivation) continue;
      auto parsed = load.parsed.get();
      doc = std::move(parsed.first);
      error = parsed.second;
    }
    Scene* scene = doc ? Instantiate(name, *doc, &error) : nullptr;
    Finish(load, scene, error);
    load.op = nullptr;
  }
  std::erase_if(m_loads, [](auto& l) { return !l->op; });
  std::erase_if(m_abandoned, [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

void SceneManager::UnloadAll() {
  for (auto& l : m_loads)
    if (l->parsed.valid()) l->parsed.wait();
  m_loads.clear();
  m_abandoned.clear();  // each waits for its read as it goes
  m_unloads.clear();
  while (!m_scenes.empty()) {
    Scene* s = m_scenes.back().get();
    const bool wasLoaded = s->isLoaded();
    s->DestroyAll();
    if (wasLoaded && s->name() != "Untitled") Log::Info("Scene \"{}\" unloaded", s->name());
    m_scenes.pop_back();
  }
}

}  // namespace sp
