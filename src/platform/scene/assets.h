#pragma once
// Files under the assets folder (beside the binary, or --assets DIR), loaded once and shared.
// An asset type T provides: static std::shared_ptr<T> LoadAsset(const std::string& fullPath, std::string* error);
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

  template <class T>
  static std::shared_ptr<T> Load(const std::string& relative, std::string* error = nullptr) {
    const std::string full = Path(relative, error);
    if (full.empty()) return nullptr;
    auto& slot = Cache()[{std::type_index(typeid(T)), full}];
    if (auto hit = std::static_pointer_cast<T>(slot.lock())) return hit;
    std::shared_ptr<T> loaded = T::LoadAsset(full, error);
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
};

}  // namespace sp
