#pragma once
// The HUD's coin counter and settings button. Also where a level hears "backTitleUI" (the
// settings screen's back-to-title button) and returns to the title. Where coins are seen to land,
// the counter counts up to a grown balance on real time, so it moves even while paused.
#include <string>

#include "core/game_msg.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class Text;
class UISettings;

class UIInfos : public Behaviour {
 public:
  static void DescribeFields(Fields<UIInfos>& f);  // m_settingsUI, m_coinText, m_countUp, m_backTitle; operation OpenSettings

  // Below 10000 the balance itself, otherwise whole ten-thousands followed by "w" (12345 is "1w").
  static std::string FormatCoin(int coin);
  static constexpr float COUNT_SECONDS = 0.6f;  // real seconds to count up to a new balance
  void OpenSettings();
  void UpdateText(const GameMsg& msg);
  void CountUpFrom(int coin);  // shows `coin` now and counts up to the balance
  // Coins already credited are flying here: the counter keeps what it shows until they land,
  // then counts up to the balance.
  void Hold() { m_held = true; }
  void Release();
  bool counting() const { return m_shownCoin != m_targetCoin; }
  int shownCoin() const { return m_shownCoin; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void BackTitle(const GameMsg& msg);
  void ShowCoin(int coin);
  int Balance() const;  // the balance saved for good

  Ref<UISettings> m_settingsUI{};
  Ref<Text> m_coinText{};
  Ref<Game> game{};
  bool m_countUp{false};    // count up to a grown balance instead of showing it at once
  bool m_backTitle{true};   // "backTitleUI" returns to the title; off on the title itself
  bool m_held{false};
  int m_shownCoin{0};
  int m_fromCoin{0};
  int m_targetCoin{0};
  float m_countTime{0};
};

}  // namespace sp
