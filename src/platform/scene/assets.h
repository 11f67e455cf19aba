#pragma once
// Files under the assets folder (beside the binary, or --assets DIR), loaded once and shared.
// An asset type T provides:
//   static std::shared_ptr<T> LoadAsset(const std::string& fullPath, std::string* why);  // nullptr and a reason on failure
//   static std::shared_ptr<T> Placeholder();  // what a scene shows in place of a missing or damaged one
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sp {

class Assets {
  struct Key {
    std::type_index type;
    std::string path;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return k.type.hash_code() ^ std::hash<std::string>()(k.path); }
  };

 public:
  // What a scene build will ask for that the cache lacks, found by building once with collecting
  // on, then loaded (on any thread) ahead of the real build so that build finds every asset ready.
  class Prefetch {
   public:
    size_t size() const { return m_jobs.size(); }
    // Loads each asset and keeps it alive here, on `workers` threads (this one among them). Silent:
    // a failure is left to the build, which logs it where it was asked for. `done` counts the
    // loads as they finish.
    void Run(std::atomic<size_t>* done = nullptr, int workers = 1);
    // After Run, on the frame thread: hands the loaded assets to the GPU (an asset type with
    // PrepareForDraw()) until `budget` has passed, at least one per call. True once all are done.
    bool Prepare(std::chrono::steady_clock::duration budget);

   private:
    friend class Assets;
    std::vector<Key> m_keys{};  // in the order the build asked, for repeatable runs
    std::vector<std::function<std::shared_ptr<void>()>> m_jobs{};
    std::vector<void (*)(void*)> m_prepare{};  // per job; nullptr when its type has nothing to prepare
    std::vector<std::shared_ptr<void>> m_loaded{};
    size_t m_prepared{0};
  };
  // While set on this thread, Load records what it misses into `into` instead of loading it, logs
  // nothing and returns nullptr. nullptr ends collecting.
  static void CollectInto(Prefetch* into);

  static void SetRoot(std::string root);
  static const std::string& root();
  // Full path of a path under assets/; empty (and *error set) for absolute paths or ones that climb out.
  static std::string Path(const std::string& relative, std::string* error = nullptr);

  // The shared asset, or nullptr after one error in the log naming the file and, when given, `where`
  // it was asked for (a scene file's object and field). Failures are not cached: a fixed file loads next time.
  // Any thread; a scene's assets load on a worker while the frame thread draws.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& relative, const std::string& where = {}) {
    std::string why;
    const std::string full = Path(relative, &why);
    Prefetch* collecting = Collecting();
    if (full.empty()) {
      if (!collecting) LogFailure(where, relative, why);
      return nullptr;
    }
    Key key{std::type_index(typeid(T)), full};
    if (auto hit = std::static_pointer_cast<T>(Find(key))) return hit;
    if (collecting) {
      void (*prepare)(void*) = nullptr;
      if constexpr (requires(T& t) { t.PrepareForDraw(); }) prepare = [](void* asset) { static_cast<T*>(asset)->PrepareForDraw(); };
      Collect(*collecting, key, prepare, [key] {
        std::string ignored;
        std::shared_ptr<T> loaded = T::LoadAsset(key.path, &ignored);
        return loaded ? Keep(key, loaded) : nullptr;
      });
      return nullptr;
    }
    std::shared_ptr<T> loaded = T::LoadAsset(full, &why);
    if (!loaded) {
      LogFailure(where, full, why);
      return nullptr;
    }
    return std::static_pointer_cast<T>(Keep(key, loaded));
  }
  static void ClearCache();
  // Placeholders handed out on this thread so far: a scene build compares it before and after an
  // object's components to tell a missing model from a wrong node path.
  static uint64_t failuresOnThisThread();
  // Every cached asset still in use, held so that it outlives its users for a while.
  static std::vector<std::shared_ptr<void>> Alive();

 private:
  static std::unordered_map<Key, std::weak_ptr<void>, KeyHash>& Cache();  // weak: an asset lives while something uses it
  static std::shared_ptr<void> Find(const Key& key);
  // Caches `loaded` unless another thread cached the same asset first; returns the cached one.
  static std::shared_ptr<void> Keep(const Key& key, std::shared_ptr<void> loaded);
  static Prefetch* Collecting();
  static void Collect(Prefetch& into, const Key& key, void (*prepare)(void*), std::function<std::shared_ptr<void>()> job);
  static void LogFailure(const std::string& where, const std::string& file, const std::string& why);
};

}  // namespace sp
