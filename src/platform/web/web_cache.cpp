/*
 * Sends cache writes and folder deletions to the web client's worker, or does them on the calling
 * thread when Worker returns null. ClearFolder needs the path empty on return, so it renames the
 * old folder, which is quick, and leaves the slow deletion to the worker.
 */
#include "platform/web/web_cache.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/web/curl_client.h"
#include "platform/web/web_worker.h"

namespace sp {

namespace {
constexpr const char* kAsideMark = ".old-";  // a folder set aside to be deleted: <name>.old-<tick>

WebWorker* Worker() {
  if (Time::deterministic() || !Engine::exists()) return nullptr;
  CurlClient* client = Engine::instance().GetSystem<CurlClient>();
  return client ? &client->worker() : nullptr;
}
}  // namespace

void WebCache::Save(const std::string& path, std::string text) {
  if (WebWorker* w = Worker()) w->Save(path, std::move(text));
  else Files::WriteText(path, text);
}

void WebCache::ClearFolder(const std::string& path) {
  namespace fs = std::filesystem;
  WebWorker* w = Worker();
  auto drop = [w](const std::string& p) {
    if (w) w->DeleteFolder(p);
    else Files::DeleteDirectory(p);
  };
  const fs::path folder(path);
  std::error_code ec;
  // Folders an earlier run set aside and quit before deleting.
  const std::string prefix = folder.filename().string() + kAsideMark;
  // Names are collected before any folder is dropped, so the directory is not changed while it is
  // being read.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder.parent_path(), ec))
    if (e.path().filename().string().starts_with(prefix)) left.push_back(e.path().string());
  for (const std::string& p : left) drop(p);
  if (w && fs::is_directory(fs::symlink_status(folder, ec))) {
    // For cache/icons and a tick of 123 this gives cache/icons.old-123, which matches the prefix
    // above, so a later call finds it if this run quits before the deletion.
    const std::string aside = fmt::format("{}{}{}", path, kAsideMark, std::chrono::steady_clock::now().time_since_epoch().count());
    fs::rename(folder, aside, ec);
    if (!ec) w->DeleteFolder(aside);
  }
  Files::DeleteDirectory(path);  // at once: fixed-step, or the move failed; nothing when moved
  Files::CreateDirectory(path);
}

}  // namespace sp
