#pragma once
// The sale scene: draws the buyer's request, shows it, walks the character and a buyer towards
// each other, lets them salute, then offers the tap that opens the goods workshop.
// A request is one the player can meet: at most one of its goods, color and decal is still locked
// for the character, and that one costs no more than the balance plus one free-coins reward. A part
// the scene has nothing for (no pictures, no colors past the first four) is left out as -1.
#include <memory>
#include <vector>

#include "core/custom_sprite_array.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class Image;
class Text;
class PlayerStatus;

class LevelSoldCG : public Behaviour {
 public:
  static constexpr const char* kRequestLog = "Buyer asks for goods {}, color {}, decal {}";
  static constexpr const char* kPriceLabelEn = "Price {}";
  static constexpr const char* kPriceLabelCn = "价格 {}";
  static constexpr int kFirstRequestedColor = 4;  // the first four palette colors are never asked for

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
  Ref<Text> m_colorName{};  // names the requested color; may be absent
  Ref<SceneObject> m_goodsPrice{};  // price tag beside the goods picture: a locked goods or color
  Ref<SceneObject> m_decalPrice{};  // price tag beside the decal picture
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
  std::shared_ptr<Sprite> Picture(const std::vector<Custom::SpriteArray>& lists, int number) const;  // of the shown character
  // Price of each part the character has not unlocked yet; 0 when it owns it.
  int GoodsPrice(int number) const;
  int ColorPrice(int index) const;
  int DecalPrice(int number) const;
  void ShowPrice(SceneObject* tag, int price);  // hidden at 0
};

}  // namespace sp
