/*
 * Prepares the models of the photo: one call puts a texture on the character's material, the other
 * picks and colors a buyer.
 */
#include "levels/photo.h"

#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/fields.h"

namespace sp {

void Photo::DescribeFields(Fields<Photo>& f) {
  f.Field("m_playerSkin", &Photo::m_playerSkin);
  f.Field("m_npcSkins", &Photo::m_npcSkins);
  f.Field("m_npcs", &Photo::m_npcs);
}

void Photo::SetPlayerSkin(std::shared_ptr<TextureBase> texture) {
  if (!m_playerSkin) return;
  if (auto m = m_playerSkin->material()) m->SetTexture("_BaseMap", std::move(texture));
}

// Visibility is set before the index check, so an index of -1 hides the listed buyers and colors
// none.
void Photo::SetNPCSkin(int index, Color color) {
  for (size_t i = 0; i < m_npcs.size(); ++i)
    if (m_npcs[i]) m_npcs[i]->SetActive(int(i) == index);
  if (index < 0 || size_t(index) >= m_npcSkins.size() || !m_npcSkins[size_t(index)]) return;
  if (auto m = m_npcSkins[size_t(index)]->material()) m->setColor(color);
}

}  // namespace sp
