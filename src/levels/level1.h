#pragma once
// The goods workshop: choose the goods, spray it, pen it, choose a decal; each choice that
// matches the buyer's request sets one rating flag. The last step stages the photo and wins.
#include <vector>

#include "core/custom_goods_array.h"
#include "core/custom_texture_array.h"
#include "levels/goods_rating.h"
#include "levels/level.h"

namespace sp {

class Goods;
class ItemList;
class UIOrderCard;

class Level1 : public Level {
 public:
  static void DescribeFields(Fields<Level1>& f);

  void SelectedSprayColor(int index, Color color) override;
  void setStep(int value) override;
  void Next();
  void Prev();
  void ResetGoods();
  void SelectedGoods(int index);
  void SelectedDecal(int index);
  void Undo();                     // the last stroke back, and the order card follows
  GoodsRating RateGoods() const;  // the rating the goods shown now would get
  void SaveJob(SavedJob& job) override;
  bool RestoreJob(const SavedJob& job) override;

  Ref<ItemList> m_goodsListUI{};
  Ref<ItemList> m_decalListUI{};
  Ref<SceneObject> m_resetButton{};
  Ref<SceneObject> m_controlUI{};
  Ref<SceneObject> m_endEffect{};
  Ref<UIOrderCard> m_orderCard{};  // the request in sight until the finish; may be absent
  std::vector<Custom::TextureArray> m_decalList{};
  std::vector<Custom::GoodsArray> m_goodsArray{};
  std::vector<Ref<Goods>> goodsList{};
  Ref<Goods> goods{};
  int goodsIndex{-1};
  int curColorIndex{0};

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  std::vector<PaintCanvas*> PaintTargets() const override;
  void OnStrokeEnded() override;

 private:
  Task DelayShowCompletedUI();
  Task DelayPlayPhotoSound();
  BuyerRequest request() const;
  void FillOrderCard(UIOrderCard& card) const;  // what the buyer asked for
  static void ShowRating(UIOrderCard& card, const GoodsRating& rating);
  void MarkRequest();
  void RefreshOrderCard();  // ticks follow the rating rule
};

}  // namespace sp
