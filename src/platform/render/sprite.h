#pragma once
// A rectangle of a texture drawn by UI images, with a pivot and, for sliced drawing, a border.
#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"

namespace sp {

class Sprite : public Object {
 public:
  // rect in texture pixels; pivot 0..1 within the rect; border (left, bottom, right, top) in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Vector4 border = {0, 0, 0, 0});
  // A PNG/JPEG file (the whole image), or a JSON file {"texture": "path", "rect": [x,y,w,h],
  // "pivot": [x,y], "border": [l,b,r,t], "pixelsPerUnit": 100}. nullptr and the reason on failure.
  static std::shared_ptr<Sprite> LoadAsset(const std::string& fullPath, std::string* error);
  static std::shared_ptr<Sprite> Placeholder();  // the whole magenta placeholder texture
  void PrepareForDraw() {  // its texture's pixels uploaded now instead of at the first draw
    if (m_texture) m_texture->PrepareForDraw();
  }

  std::shared_ptr<Texture> texture() const { return m_texture; }
  Rect rect() const { return m_rect; }
  Vector2 pivot() const { return m_pivot; }
  Vector4 border() const { return m_border; }
  float pixelsPerUnit() const { return m_pixelsPerUnit; }
  const std::string& name() const { return m_name; }
  void setName(std::string n) { m_name = std::move(n); }
  void Destroy() { m_texture.reset(); m_destroyed = true; }  // the texture itself stays with its owner
  bool isDestroyed() const { return m_destroyed; }

 private:
  std::shared_ptr<Texture> m_texture{};
  Rect m_rect{};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector4 m_border{0, 0, 0, 0};
  float m_pixelsPerUnit{100};
  std::string m_name{};
  bool m_destroyed{false};
};

}  // namespace sp
