/*
 * Makes sprites from a texture, an image file or a JSON description. Every route goes through
 * Create(); LoadAsset() starts from a sprite covering the whole texture and then overrides what
 * the JSON gives.
 */
#include "platform/render/sprite.h"

#include <nlohmann/json.hpp>

#include "platform/scene/assets.h"
#include "platform/storage/files.h"

namespace sp {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
  auto s = std::make_shared<Sprite>();
  s->m_texture = std::move(texture);
  s->m_rect = rect;
  s->m_pivot = pivot;
  // Zero or a negative value falls back to 100, so the stored scale is positive.
  s->m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->m_border = border;
  return s;
}

namespace {
std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> t) {
  // The size is read before t is moved away.
  const Rect r{0, 0, float(t->width()), float(t->height())};
  return Sprite::Create(std::move(t), r);
}

// Needs exactly n numbers. On failure out may already be partly written, so callers use it only
// after true.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Placeholder() { return Whole(Texture::Placeholder()); }

std::shared_ptr<Sprite> Sprite::LoadAsset(const std::string& fullPath, std::string* error) {
  // The match is case-sensitive and needs at least one character before ".json"; any other path is
  // loaded as an image.
  const bool described = fullPath.size() > 5 && fullPath.compare(fullPath.size() - 5, 5, ".json") == 0;
  if (!described) {
    auto t = Texture::LoadAsset(fullPath, error);
    if (!t) return nullptr;
    auto s = Whole(std::move(t));
    s->m_name = fullPath;
    return s;
  }
  const auto text = Files::ReadText(fullPath, error);
  if (!text) return nullptr;
  // With exceptions off, malformed text gives a discarded value, which fails the is_object() test
  // below.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
    if (error) *error = "not a JSON object with a \"texture\"";
    return nullptr;
  }
  // The sheet's own failure is logged by Assets; the sprite still cuts its rectangle from the placeholder.
  auto texture = Assets::Load<Texture>(j["texture"].get<std::string>(), fullPath);
  auto s = Whole(texture ? texture : Texture::Placeholder());
  s->m_name = fullPath;
  float v[4];
  // A missing or malformed optional field keeps its default without an error: "rect" with three
  // numbers still gives the whole texture.
  if (j.contains("rect") && ReadFloats(j["rect"], v, 4)) s->m_rect = Rect{v[0], v[1], v[2], v[3]};
  if (j.contains("pivot") && ReadFloats(j["pivot"], v, 2)) s->m_pivot = Vector2(v[0], v[1]);
  if (j.contains("border") && ReadFloats(j["border"], v, 4)) s->m_border = Vector4(v[0], v[1], v[2], v[3]);
  if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number()) s->m_pixelsPerUnit = std::max(0.01f, j["pixelsPerUnit"].get<float>());
  return s;
}

}  // namespace sp
