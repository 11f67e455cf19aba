/*
 * Controls the decal, paint and stand of a goods model; a part that is not set makes its calls do
 * nothing. The decal's image is kept in the projector's material, where SetDecal writes it and
 * SetDecalActive looks for it.
 */
#include "levels/goods.h"

#include "platform/paint/paint_canvas.h"
#include "platform/render/decal_projector.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"

namespace sp {

void Goods::DescribeFields(Fields<Goods>& f) {
  f.Field("m_meshRenderer", &Goods::m_meshRenderer);
  f.Field("m_decal", &Goods::m_decal);
  f.Field("m_platform", &Goods::m_platform);
}

namespace {
std::shared_ptr<Material> DecalMaterial(const Ref<SceneObject>& decal) {
  DecalProjector* p = decal ? decal->GetComponent<DecalProjector>() : nullptr;
  return p ? p->material() : nullptr;
}
}  // namespace

void Goods::SetDecalActive(bool value) {
  if (!m_decal) return;
  auto m = DecalMaterial(m_decal);
  m_decal->SetActive(value && m && m->GetTexture(kDecalTextureName));
}

void Goods::SetDecal(std::shared_ptr<TextureBase> texture) {
  if (!m_decal) return;
  // The null test has to come before the move below, which empties the pointer.
  m_decal->SetActive(texture != nullptr);
  if (auto m = DecalMaterial(m_decal)) m->SetTexture(kDecalTextureName, std::move(texture));
}

// The canvas is looked up on the renderer's object, not on this one, and is null if either is
// absent.
PaintCanvas* Goods::canvas() const { return m_meshRenderer ? m_meshRenderer->GetComponent<PaintCanvas>() : nullptr; }

void Goods::ResetPaint() {
  if (auto* c = canvas()) c->ResetPaint();
}

void Goods::HidePlatform() {
  if (m_platform) m_platform->SetActive(false);
}

}  // namespace sp
