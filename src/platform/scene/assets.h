#pragma once
// Files under the assets folder (beside the binary, or --assets DIR), loaded once and shared.
// An asset type T provides:
//   static std::shared_ptr<T> LoadAsset(const std::string& fullPath, std::string* why);  // nullptr and a reason on failure
//   static std::shared_ptr<T> Placeholder();  // what a scene shows in place of a missing or damaged one
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace sp {

class Assets {
 public:
  static void SetRoot(std::string root);
  static const std::string& root();
  // Full path of a path under assets/; empty (and *error set) for absolute paths or ones that climb out.
  static std::string Path(const std::string& relative, std::string* error = nullptr);

  // The shared asset, or nullptr after one error in the log naming the file and, when given, `where`
  // it was asked for (a scene file's object and field). Failures are not cached: a fixed file loads next time.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& relative, const std::string& where = {}) {
    std::string why;
    const std::string full = Path(relative, &why);
    if (full.empty()) {
      LogFailure(where, relative, why);
      return nullptr;
    }
    auto& slot = Cache()[{std::type_index(typeid(T)), full}];
    if (auto hit = std::static_pointer_cast<T>(slot.lock())) return hit;
    std::shared_ptr<T> loaded = T::LoadAsset(full, &why);
    if (!loaded) {
      LogFailure(where, full, why);
      return nullptr;
    }
    slot = loaded;
    return loaded;
  }
  static void ClearCache() { Cache().clear(); }

 private:
  struct Key {
    std::type_index type;
    std::string path;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return k.type.hash_code() ^ std::hash<std::string>()(k.path); }
  };
  static std::unordered_map<Key, std::weak_ptr<void>, KeyHash>& Cache();
  static void LogFailure(const std::string& where, const std::string& file, const std::string& why);
};

}  // namespace sp
