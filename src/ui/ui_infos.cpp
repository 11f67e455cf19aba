/*
 * Keeps the coin counter in step with the balance, either at once or by counting up. m_shownCoin
 * is the number on screen and m_targetCoin the one to reach; counting() is true while they differ,
 * and OnFrame moves the first toward the second. Hold() makes UpdateText ignore messages until
 * Release() reads the balance afresh.
 */
#include "ui/ui_infos.h"

#include <algorithm>

#include "core/app.h"
#include "core/game.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "ui/ui_settings.h"

namespace sp {

void UIInfos::DescribeFields(Fields<UIInfos>& f) {
  f.Field("m_settingsUI", &UIInfos::m_settingsUI);
  f.Field("m_coinText", &UIInfos::m_coinText);
  f.Field("m_countUp", &UIInfos::m_countUp);
  f.Field("m_backTitle", &UIInfos::m_backTitle);
  f.Method("OpenSettings", &UIInfos::OpenSettings);
}

std::string UIInfos::FormatCoin(int coin) {
  if (coin < 10000) return std::to_string(coin);
  return std::to_string(coin / 10000) + "w";
}

void UIInfos::OnCreated() { game = App::instance() ? App::instance()->game() : nullptr; }

void UIInfos::OnEnabled() {
  // Shown again: whatever changed meanwhile is simply the balance now.
  m_targetCoin = Balance();
  // Shown and target are now equal, so a count cut short by hiding does not resume.
  ShowCoin(m_targetCoin);
  if (!game) return;
  game->msgManager.Add(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(this, &UIInfos::UpdateText));
  game->msgManager.Add(GameMsg::BACK_TITLE_UI, MsgManager::Callback::Bind(this, &UIInfos::BackTitle));
}

void UIInfos::OnDisabled() {
  if (!game) return;
  game->msgManager.Remove(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(this, &UIInfos::UpdateText));
  game->msgManager.Remove(GameMsg::BACK_TITLE_UI, MsgManager::Callback::Bind(this, &UIInfos::BackTitle));
}

void UIInfos::UpdateText(const GameMsg&) {
  if (m_held) return;
  const int coin = Balance();
  // Only growth is counted; a spent balance shows at once. A message during a count starts a new
  // one from the number on screen.
  if (m_countUp && coin > m_shownCoin && isActiveAndEnabled()) {
    CountUpFrom(m_shownCoin);
    return;
  }
  m_targetCoin = coin;
  ShowCoin(coin);
}

// When coin is at or above the balance, the balance is shown and no count runs.
void UIInfos::CountUpFrom(int coin) {
  m_fromCoin = coin;
  m_targetCoin = Balance();
  m_countTime = 0;
  ShowCoin(std::min(coin, m_targetCoin));
}

void UIInfos::Release() {
  m_held = false;
  // Counts up even where m_countUp is off, unlike UpdateText.
  if (isActiveAndEnabled() && Balance() > m_shownCoin) CountUpFrom(m_shownCoin);
  else UpdateText(GameMsg(GameMsg::UPDATE_INFO_TEXT, {}));
}

void UIInfos::OnFrame() {
  if (!counting()) return;
  m_countTime += Time::unscaledDeltaTime();
  const float t = std::min(1.0f, m_countTime / COUNT_SECONDS);
  // From 100 to 155, halfway at 0.3 s gives 100 + int(27.5) = 127; at t = 1 the target itself is
  // shown, which ends counting().
  ShowCoin(t >= 1 ? m_targetCoin : m_fromCoin + int(float(m_targetCoin - m_fromCoin) * t));
}

int UIInfos::Balance() const { return game ? game->shownCoin() : Preferences::instance().GetInt("coin"); }

void UIInfos::ShowCoin(int coin) {
  m_shownCoin = coin;
  if (m_coinText) m_coinText->setText(FormatCoin(coin));
}

void UIInfos::OpenSettings() {
  if (m_settingsUI) m_settingsUI->sceneObject().SetActive(true);
}

void UIInfos::BackTitle(const GameMsg&) {
  if (game && m_backTitle) game->ToTitle();
}

}  // namespace sp
