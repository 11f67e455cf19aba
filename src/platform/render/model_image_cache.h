#pragma once
// Images that several models carry byte for byte (the characters share most of theirs) are decoded
// once and drawn from one GPU copy. Only textures someone still holds are found; thread-safe, as
// models load on worker threads.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/texture.h"

namespace sp {

class ModelImageCache {
 public:
  // A live texture decoded from exactly these bytes, or nullptr.
  static std::shared_ptr<Texture> Find(std::span<const uint8_t> bytes);
  static void Add(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::shared_ptr<Texture>& texture);
};

}  // namespace sp
