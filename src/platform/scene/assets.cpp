/*
 * Turns relative asset paths into full ones and shares loaded assets through a weak cache keyed by
 * type and full path. Load in the header asks Find first, then passes what it loaded to Keep or,
 * while collecting is on, hands a job to Collect. Prefetch::Run works through those jobs on
 * several threads, and Prepare then readies the results in slices of time. One mutex guards the
 * cache, while the collecting pointer and the failure count are separate for each thread.
 */
#include "platform/scene/assets.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>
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
  // Compares whole path parts: "a..b/c.png" passes, while "a/../b.png" is refused even though it
  // would stay inside the folder.
  for (auto& part : p)
    if (part == "..") climbs = true;
  if (relative.empty() || p.is_absolute() || climbs) {
    if (error) *error = fmt::format("the asset path \"{}\" must be a relative path inside the assets folder", relative);
    return {};
  }
  return g_root + "/" + relative;
}

namespace {
thread_local uint64_t t_failures{0};
}  // namespace

uint64_t Assets::failuresOnThisThread() { return t_failures; }

void Assets::LogFailure(const std::string& where, const std::string& file, const std::string& why) {
  ++t_failures;
  Log::Error("{}The asset \"{}\" cannot be loaded ({}); a placeholder is used instead.", where.empty() ? "" : where + ": ", file,
             why.empty() ? "no reason given" : why);
}

namespace {
std::mutex g_cacheMutex;  // the frame thread and a scene's asset worker share the cache
thread_local Assets::Prefetch* t_collecting{nullptr};
}  // namespace

// Built on first use, so it also works for calls made during static initialization. Callers hold
// g_cacheMutex.
std::unordered_map<Assets::Key, std::weak_ptr<void>, Assets::KeyHash>& Assets::Cache() {
  static std::unordered_map<Key, std::weak_ptr<void>, KeyHash> cache;
  return cache;
}

void Assets::ClearCache() {
  std::lock_guard lock(g_cacheMutex);
  Cache().clear();
}

std::shared_ptr<void> Assets::Find(const Key& key) {
  std::lock_guard lock(g_cacheMutex);
  auto it = Cache().find(key);
  // An expired entry gives nullptr too, so the caller sees a miss and loads the file again.
  return it == Cache().end() ? nullptr : it->second.lock();
}

std::shared_ptr<void> Assets::Keep(const Key& key, std::shared_ptr<void> loaded) {
  std::lock_guard lock(g_cacheMutex);
  auto& slot = Cache()[key];
  // Loading happens outside the lock, so two threads may load the same file. The later one gets
  // the first one's object and its own is dropped, which keeps one shared asset per key.
  if (auto first = slot.lock()) return first;
  slot = loaded;
  return loaded;
}

void Assets::CollectInto(Prefetch* into) { t_collecting = into; }
Assets::Prefetch* Assets::Collecting() { return t_collecting; }

void Assets::Collect(Prefetch& into, const Key& key, void (*prepare)(void*), std::function<std::shared_ptr<void>()> job) {
  // An asset asked for twice gets one job. The vectors below grow together, so index i means the
  // same asset in all of them and later in m_loaded.
  if (std::find(into.m_keys.begin(), into.m_keys.end(), key) != into.m_keys.end()) return;
  into.m_keys.push_back(key);
  into.m_prepare.push_back(prepare);
  into.m_jobs.push_back(std::move(job));
}

// m_prepared keeps the position between calls. With three assets and a zero budget, the first two
// calls return false and the third returns true.
bool Assets::Prefetch::Prepare(std::chrono::steady_clock::duration budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  while (m_prepared < m_loaded.size()) {
    const size_t i = m_prepared++;
    if (m_prepare[i] && m_loaded[i]) m_prepare[i](m_loaded[i].get());
    if (std::chrono::steady_clock::now() >= end) break;
  }
  return m_prepared == m_loaded.size();
}

void Assets::Prefetch::Run(std::atomic<size_t>* done, int workers) {
  // The slots exist before the threads start and every job writes its own, so the results need no
  // lock.
  m_loaded.assign(m_jobs.size(), nullptr);
  std::vector<size_t> order(m_jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Largest files first, so that no worker starts a long decode while the others sit idle.
  if (workers > 1) {
    std::vector<uintmax_t> bytes(m_keys.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::error_code ec;
      // On an error this gives the largest uintmax_t instead of throwing, so an unreadable file
      // sorts to the front.
      bytes[i] = std::filesystem::file_size(m_keys[i].path, ec);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < order.size();) {
      m_loaded[order[i]] = m_jobs[order[i]]();
      if (done) ++*done;
    }
  };
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works too; with 0 or 1 workers no helper starts.
  for (int k = 1; k < workers; ++k) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
}

std::vector<std::shared_ptr<void>> Assets::Alive() {
  std::lock_guard lock(g_cacheMutex);
  std::vector<std::shared_ptr<void>> alive;
  for (auto& [key, asset] : Cache())
    if (auto a = asset.lock()) alive.push_back(std::move(a));
  return alive;
}

}  // namespace sp
