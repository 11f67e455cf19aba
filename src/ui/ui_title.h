#pragma once
// The title: page through the characters, poke the shown one, reset its look, open the settings
// and start a level. The last page is a placeholder without a character. The page decides
// Game.playerIndex. Each character page is a PlayerStatus, as in the levels; a page's character is
// first made when its page is first chosen, with Game.playerIndex already that page, so every page
// wears its own character's saved look. A character page shown grants that character its starter
// items (once; Game.GrantStarterItems). Resetting the look asks first; a job saved by a level
// that was killed in the background is offered for continuing when the title opens.
#include <vector>

#include "levels/player_status.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class UIConfirmDialog;

class UITitle : public Behaviour {
 public:
  static constexpr float IDLE_END = 0.9f;  // an idle this far through hands over to the next
  static constexpr float HIT_START = 0.5f;  // a poke plays the hit from its middle

  static void DescribeFields(Fields<UITitle>& f);  // m_tips, m_resetButton, m_levelButtons, m_players, m_settingsUI, m_resetConfirmUI, m_continueUI; operations below

  void ChooseLevel(int i);  // 0: the dress-up level, 1: the sale scene first
  void ResetPlayer();
  void Next();
  void Prev();
  void ShowSettingUI();

  int page() const { return m_page; }
  void setPage(int value);  // wraps both ways
  PlayerStatus::Status status() const;  // the shown character's animation state

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  int PlayerCount() const { return int(m_players.size()); }
  bool OnCharacterPage() const { return m_page < PlayerCount() - 1; }
  void SetStatus(PlayerStatus::Status status, float normalizedTime = 0);
  void OfferSavedJob();

  Ref<SceneObject> m_tips{};
  Ref<SceneObject> m_resetButton{};
  std::vector<Ref<SceneObject>> m_levelButtons{};
  std::vector<Ref<SceneObject>> m_players{};
  Ref<SceneObject> m_settingsUI{};
  Ref<UIConfirmDialog> m_resetConfirmUI{};  // without it a reset happens at once
  Ref<UIConfirmDialog> m_continueUI{};      // without it a saved job stays on disk unoffered
  Ref<Game> game{};
  int m_page{0};
  Ref<PlayerStatus> playerStatus{};  // of the character on the current page (kept on the placeholder page)
};

}  // namespace sp
