#pragma once
// A paintable goods object on its stand, with a decal projected onto it.
#include <memory>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class MeshRenderer;
class PaintCanvas;
class TextureBase;

class Goods : public Behaviour {
 public:
  static constexpr const char* kDecalTextureName = "Base_Map";

  static void DescribeFields(Fields<Goods>& f);  // m_meshRenderer, m_decal, m_platform

  void SetDecalActive(bool value);  // shown only while the decal holds an image
  void SetDecal(std::shared_ptr<TextureBase> texture);
  void ResetPaint();
  void HidePlatform();
  PaintCanvas* canvas() const;

  Ref<MeshRenderer> m_meshRenderer{};
  Ref<SceneObject> m_decal{};
  Ref<SceneObject> m_platform{};
  int decal{-1};  // the decal number shown on it, -1 for none
};

}  // namespace sp
