#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/memory_stats.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/usable_cores.h"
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

// The frame thread keeps one CPU to itself.
int SceneManager::DefaultWorkerCount() { return std::clamp(UsableCores(), 2, 5) - 1; }

void SceneManager::setWorkerCount(int workers) { m_workerCount = std::max(1, workers); }

std::string SceneManager::ScenePath(const std::string& name) { return Assets::Path("scenes/" + name + ".json"); }

Scene* SceneManager::Instantiate(const std::string& name, const SceneDocument& doc, std::string* error) {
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
  std::optional<SceneDocument> doc;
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
    load.work.parsed = std::async(std::launch::async, [path] {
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
    // Waiting for the worker here would stall the frame; its work is dropped once it has finished.
    m_abandoned.push_back(std::move(load->work));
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
      KeepAssetsInUse();
      s->DestroyAll();
      Log::Info("Scene \"{}\" unloaded", s->name());
      std::erase_if(m_scenes, [s](auto& p) { return p.get() == s; });
    }
    u.op->m_done = true;
    u.op->m_progress = 1;
    u.op->completed.Raise(*u.op);
  }
  if (!unloads.empty()) MemoryStats::ReturnFreeMemory();

  // Loads started by the callbacks below complete in a later frame.
  const size_t n = m_loads.size();
  for (size_t i = 0; i < n; ++i) {
    Load& load = *m_loads[i];
    if (!load.op) continue;  // cancelled, perhaps by a callback of an earlier load in this loop
    if (!load.read && !ReadDocument(load)) continue;
    if (!Fetched(load)) continue;
    // A few milliseconds of uploads per frame, so the loading screen goes on moving.
    if (load.work.prefetch && !load.work.prefetch->Prepare(Time::deterministic() ? std::chrono::hours(1) : std::chrono::milliseconds(4))) continue;
    if (load.background) {
      load.op->m_progress = 0.9f;
      if (!load.op->m_allowActivation) continue;
    }
    Scene* scene = load.doc ? Instantiate(load.op->m_name, *load.doc, &load.error) : nullptr;
    Finish(load, scene, load.error);
    load.op = nullptr;
  }
  std::erase_if(m_loads, [](auto& l) { return !l->op; });
  std::erase_if(m_abandoned, [](auto& w) { return !w.busy(); });
}

// The assets of the last two scenes unloaded stay decoded: the next scenes mostly use them again
// (the characters are in three of the four content scenes), and decoding them again is most of a
// switch. Each unload keeps what something besides these lists still uses, so nothing is kept longer.
void SceneManager::KeepAssetsInUse() {
  std::unordered_map<const void*, long> kept;
  for (auto& list : m_keptAssets)
    for (auto& a : list) ++kept[a.get()];
  std::vector<std::shared_ptr<void>> inUse = Assets::Alive();
  std::erase_if(inUse, [&](const std::shared_ptr<void>& a) {
    auto it = kept.find(a.get());
    return a.use_count() - 1 <= (it == kept.end() ? 0 : it->second);  // only this list and the kept ones hold it
  });
  m_keptAssets[0] = std::move(m_keptAssets[1]);
  m_keptAssets[1] = std::move(inUse);
}

bool SceneManager::Background::busy() const {
  auto running = [](auto& f) { return f.valid() && f.wait_for(std::chrono::seconds(0)) != std::future_status::ready; };
  return running(parsed) || running(fetched);
}

// False while a background read is still running.
bool SceneManager::ReadDocument(Load& load) {
  const std::string& name = load.op->m_name;
  if (!ValidName(name)) {
    load.error = fmt::format("\"{}\" is not a scene name", name);
  } else if (!load.background) {
    load.doc = SceneFile::Read(ScenePath(name), &load.error);
  } else {
    // Fixed-step runs wait for the read at its first check, so every run takes the same frames.
    if (Time::deterministic()) load.work.parsed.wait();
    if (load.work.parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Parsed parsed = load.work.parsed.get();
    load.doc = std::move(parsed.first);
    load.error = parsed.second;
    if (load.doc) StartFetch(load);
  }
  load.read = true;
  return true;
}

// Decoding a scene's pictures and models takes far longer than building its objects, so a
// background load does it on a worker while the old scene or the loading screen goes on drawing.
void SceneManager::StartFetch(Load& load) {
  Background& work = load.work;
  work.prefetch = std::make_unique<Assets::Prefetch>(SceneFile::Discover(*load.doc, ScenePath(load.op->m_name)));
  // Fixed-step runs load them within this frame, so every run takes the same frames; the frame
  // thread waits, so it decodes beside the workers, and each result keeps its place.
  if (Time::deterministic() || work.prefetch->size() == 0) {
    work.prefetch->Run(nullptr, m_workerCount + 1);
    return;
  }
  work.fetchedCount = std::make_unique<std::atomic<size_t>>(0);
  work.fetched = std::async(std::launch::async, [prefetch = work.prefetch.get(), count = work.fetchedCount.get(), workers = m_workerCount] {
    prefetch->Run(count, workers);
  });
}

// False while the worker is still loading; the progress follows it up to 0.9.
bool SceneManager::Fetched(Load& load) {
  Background& work = load.work;
  if (!work.fetched.valid()) return true;
  if (work.fetched.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    load.op->m_progress = 0.9f * float(work.fetchedCount->load()) / float(work.prefetch->size());
    return false;
  }
  work.fetched.get();
  return true;
}

void SceneManager::UnloadAll() {
  m_loads.clear();      // each waits for its worker as it goes
  m_abandoned.clear();
  for (auto& list : m_keptAssets) list.clear();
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
