#pragma once
// The sale scene: draws the buyer's request, shows it, walks the character and a buyer towards
// each other, lets them salute, then offers the tap that opens the goods workshop.
#include <vector>

#include "core/custom_sprite_array.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class Image;
class PlayerStatus;

class LevelSoldCG : public Behaviour {
 public:
  static constexpr const char* kRequestLog = "Buyer asks for goods {}, color {}, decal {}";

  static void DescribeFields(Fields<LevelSoldCG>& f);

  void ToMakeGoods();
  void RandomGoods();
  void InitGoods();
  void InitPlayer();
  void InitNpcs();

  Ref<SceneObject> m_camera{};
  Ref<SceneObject> m_tapButton{};
  Ref<SceneObject> m_tips{};
  Ref<Image> m_goods{};
  Ref<Image> m_decal{};
  std::vector<Custom::SpriteArray> m_goodsList{};
  std::vector<Custom::SpriteArray> m_decalList{};
  std::vector<Ref<PlayerStatus>> m_players{};
  std::vector<Ref<PlayerStatus>> m_npcs{};
  Game* game{nullptr};
  Ref<SceneObject> player{};
  Ref<PlayerStatus> playerStatus{};
  Ref<SceneObject> npc{};
  Ref<PlayerStatus> npcStatus{};
  float time{0};

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  int PictureCount(const std::vector<Custom::SpriteArray>& lists) const;
};

}  // namespace sp
