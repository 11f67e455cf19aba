#pragma once
// The HUD's coin counter and settings button. Also where a level hears "backTitleUI" (the
// settings screen's back-to-title button) and returns to the title.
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
  static void DescribeFields(Fields<UIInfos>& f);  // m_settingsUI, m_coinText; operation OpenSettings

  // Below 10000 the balance itself, otherwise whole ten-thousands followed by "w" (12345 is "1w").
  static std::string FormatCoin(int coin);
  void OpenSettings();
  void UpdateText(const GameMsg& msg);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void BackTitle(const GameMsg& msg);

  Ref<UISettings> m_settingsUI{};
  Ref<Text> m_coinText{};
  Ref<Game> game{};
};

}  // namespace sp
