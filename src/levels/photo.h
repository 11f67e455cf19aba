#pragma once
// A photo backdrop with the character and the buyer models.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class SkinnedMeshRenderer;
class TextureBase;

class Photo : public Behaviour {
 public:
  static void DescribeFields(Fields<Photo>& f);  // m_playerSkin, m_npcSkins, m_npcs

  void SetPlayerSkin(std::shared_ptr<TextureBase> texture);
  void SetNPCSkin(int index, Color color);  // shows buyer `index` only, in `color`

  Ref<SkinnedMeshRenderer> m_playerSkin{};
  std::vector<Ref<SkinnedMeshRenderer>> m_npcSkins{};
  std::vector<Ref<SceneObject>> m_npcs{};
};

}  // namespace sp
