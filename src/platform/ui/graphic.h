#pragma once
// Base of what a canvas draws: a color, whether it takes pointer hits, and its quads.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/render/texture_base.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Canvas;
class RectTransform;

// Quads in the element's own space (canvas units, pivot at 0, 0), one texture.
struct UiQuads {
  struct Vertex {
    Vector2 position{0, 0};
    Vector2 uv{0, 0};
    Color color{1, 1, 1, 1};
  };
  std::vector<Vertex> vertices{};  // six per quad: two triangles
  TextureBase* texture{nullptr};   // nullptr: white
  bool alphaTexture{false};        // the glyph atlas
  uint32_t alphaTextureName{0};
  void AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color c);
};

class Graphic : public Component {
 public:
  Color color() const { return m_color; }
  void setColor(Color c) { m_color = c; }
  bool raycastTarget() const { return m_raycastTarget; }
  void setRaycastTarget(bool r) { m_raycastTarget = r; }
  Color tint() const { return m_tint; }  // set by a button's state (pressed, disabled)
  void setTint(Color t) { m_tint = t; }
  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  virtual void Populate(UiQuads& out, float pixelsPerUnit) = 0;  // pixelsPerUnit: screen pixels per canvas unit
  virtual bool opaque() const { return false; }  // paints its whole rectangle with alpha 1
  bool Contains(Vector2 screenPoint) const;  // inside its rectangle

  static void DescribeFields(Fields<Graphic>& f);

 protected:
  void OnCreated() override;

 private:
  Color m_color{1, 1, 1, 1};
  bool m_raycastTarget{true};
  Color m_tint{1, 1, 1, 1};
};

}  // namespace sp
