/*
 * Finds an already decoded texture by the bytes of its image file. Add files the bytes under their
 * hash next to a weak reference to the texture, and Find looks them up again. One mutex guards the
 * shared table; hashing is done before taking it, to keep the lock short.
 */
#include "platform/render/model_image_cache.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace sp {
namespace {

struct Entry {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  std::weak_ptr<Texture> texture;
};

std::mutex g_mutex;
// A multimap, since different images may share a hash and one image may be added twice.
std::unordered_multimap<size_t, Entry> g_entries;

size_t Hash(std::span<const uint8_t> bytes) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::shared_ptr<Texture> ModelImageCache::Find(std::span<const uint8_t> bytes) {
  const size_t key = Hash(bytes);
  std::lock_guard lock(g_mutex);
  auto [from, to] = g_entries.equal_range(key);
  for (auto it = from; it != to; ++it) {
    auto texture = it->second.texture.lock();
    // Equal hashes do not prove equal images, so the bytes decide. The locked pointer keeps the
    // texture alive until the caller has it.
    if (texture && !texture->isDestroyed() && std::ranges::equal(*it->second.bytes, bytes)) return texture;
  }
  return nullptr;
}

void ModelImageCache::Add(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::shared_ptr<Texture>& texture) {
  if (!bytes || !texture) return;
  const size_t key = Hash(*bytes);
  std::lock_guard lock(g_mutex);
  std::erase_if(g_entries, [](const auto& e) { return e.second.texture.expired(); });
  g_entries.emplace(key, Entry{std::move(bytes), texture});
}

}  // namespace sp
