#pragma once
// A character as the scenes see it: one Player model per animation status, exactly the current
// status's shown. Restores the saved look onto every model when created, saves the current one.
#include <memory>
#include <vector>

#include "levels/player.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Animator;

class Texture;

class PlayerStatus : public Behaviour {
 public:
  enum class Status { Idle = 0, Idle0 = 1, Idle1 = 2, Idle2 = 3, Walking = 4, Salute = 5, Hit = 6 };

  static void DescribeFields(Fields<PlayerStatus>& f);  // m_statusList, m_status, m_childs

  Player* player() const { return m_player.get(); }
  bool isPaused() const { return m_isPaused; }
  Status status() const { return m_status; }
  void setStatus(Status value);
  float normalizedTime() const;
  void setNormalizedTime(float v);  // restarts the current state there
  void Stop();                      // freezes the current animation for good

  void SelectedNeckDecoration(int index);
  void SelectedHeadDecoration(int index);
  void HideNeckDecorations(bool hide);
  void HideHeadDecorations(bool hide);
  void ResetPaint();
  void ResetDecorations();
  void Save();
  void ResetAll();
  void InitPlayers();

  std::vector<Status> m_statusList{};
  Status m_status{Status::Idle};
  std::vector<Ref<SceneObject>> m_childs{};
  Ref<Animator> m_curAnim{};
  Ref<Player> m_player{};
  std::vector<Ref<Player>> players{};
  bool m_isPaused{false};
  std::shared_ptr<Texture> orignSkinTexture{};
  bool m_ownsOrignSkin{false};  // a copy made here (the model's skin was no plain texture)
  std::shared_ptr<Texture> curSkinTexture{};
  std::shared_ptr<Texture> curNeckDecorationTexture{};
  std::shared_ptr<Texture> curHeadDecorationTexture{};
  int curNeckDecorationIndex{0};
  int curHeadDecorationIndex{0};

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace sp
