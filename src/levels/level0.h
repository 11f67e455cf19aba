#pragma once
// The dress-up level: spray and pen the skin, choose a neck and a head decoration, spray and pen
// them; passing the last step saves the look and returns to the title.
#include <vector>

#include "levels/level.h"

namespace sp {

class ItemList;
class PlayerStatus;

class Level0 : public Level {
 public:
  static constexpr const char* kTipsKey = "brushTips";

  static void DescribeFields(Fields<Level0>& f);

  void setStep(int value) override;
  void Next();
  void Prev();
  void ResetPlayer();
  void HideTips();
  void SelectedNeckDecoration(int index);
  void SelectedHeadDecoration(int index);
  void InitPlayer();
  void SaveJob(SavedJob& job) override;
  bool RestoreJob(const SavedJob& job) override;
  bool ClosePanel() override;  // the tip

  Ref<ItemList> m_neckDecorationList{};
  Ref<ItemList> m_headDecorationList{};
  Ref<SceneObject> m_resetButton{};
  Ref<SceneObject> m_tips{};
  std::vector<Ref<PlayerStatus>> m_players{};
  Ref<PlayerStatus> player{};

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  std::vector<PaintCanvas*> PaintTargets() const override;
};

}  // namespace sp
