#include "platform/scene/assets.h"

#include <filesystem>
#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/run_reset.h"

namespace sp {

namespace {
std::string g_root{"assets"};
[[maybe_unused]] const bool kReset = RunReset::Add([] {
  g_root = "assets";
  Assets::ClearCache();
});
}  // namespace

void Assets::SetRoot(std::string root) { g_root = std::move(root); }
const std::string& Assets::root() { return g_root; }

std::string Assets::Path(const std::string& relative, std::string* error) {
  const std::filesystem::path p(relative);
  bool climbs = false;
  for (auto& part : p)
    if (part == "..") climbs = true;
  if (relative.empty() || p.is_absolute() || climbs) {
    if (error) *error = fmt::format("the asset path \"{}\" must be a relative path inside the assets folder", relative);
    return {};
  }
  return g_root + "/" + relative;
}

void Assets::LogFailure(const std::string& where, const std::string& file, const std::string& why) {
  Log::Error("{}The asset \"{}\" cannot be loaded ({}); a placeholder is used instead.", where.empty() ? "" : where + ": ", file,
             why.empty() ? "no reason given" : why);
}

std::unordered_map<Assets::Key, std::weak_ptr<void>, Assets::KeyHash>& Assets::Cache() {
  static std::unordered_map<Key, std::weak_ptr<void>, KeyHash> cache;
  return cache;
}

}  // namespace sp
