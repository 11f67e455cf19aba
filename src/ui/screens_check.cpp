/*
 * Hides the menu, then activates the object that belongs to the requested screen number, filling
 * in the level's results first where the completed screen needs them. References that are not set
 * are skipped, so a scene may wire just some of the screens. Nothing here closes a screen or
 * brings the menu back.
 */
#include "ui/screens_check.h"

#include "core/func_utils.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "ui/ui_control.h"
#include "ui/ui_level_end.h"

namespace sp {

void ScreensCheck::DescribeFields(Fields<ScreensCheck>& f) {
  f.Field("m_menu", &ScreensCheck::m_menu);
  f.Field("m_hud", &ScreensCheck::m_hud);
  f.Field("m_settings", &ScreensCheck::m_settings);
  f.Field("m_levelEnd", &ScreensCheck::m_levelEnd);
  f.Field("m_rewardCoin", &ScreensCheck::m_rewardCoin);
  f.Field("m_adLoading", &ScreensCheck::m_adLoading);
  f.Field("m_failed", &ScreensCheck::m_failed);
  f.Method("Open", &ScreensCheck::Open);
}

// An unknown number, like Hud, falls to the default case: the menu hides and nothing else is
// opened.
void ScreensCheck::Open(int screen) {
  if (m_menu) m_menu->SetActive(false);
  switch (screen) {
    case Store:
      if (m_hud) m_hud->ShowStore();
      break;
    case Settings:
      if (m_settings) m_settings->SetActive(true);
      break;
    case Completed:
    case CoinsFlying:
      if (!m_levelEnd) break;
      // As the goods workshop does it: the photo of the main camera, rate 2 pays 80.
      m_levelEnd->screenShot = Camera::main() ? FuncUtils::CaptureCamera(Camera::main(), Rect{253, 653, 573, 614}) : nullptr;
      m_levelEnd->rate = 2;
      m_levelEnd->leveMoney = 80;
      // Activated after the photo, rate and money are set, so they are in place for whatever the
      // screen does on being enabled.
      m_levelEnd->sceneObject().SetActive(true);
      if (screen == CoinsFlying) m_levelEnd->OnRewardCallback();
      break;
    case RewardCoin:
    case RewardCoinReady:
      if (m_rewardCoin) m_rewardCoin->SetActive(true);
      // No ad service runs here: the ready look is the dialog with its indicator gone.
      if (screen == RewardCoinReady && m_adLoading) m_adLoading->SetActive(false);
      break;
    case Failed:
      if (m_failed) m_failed->SetActive(true);
      break;
    default:
      break;
  }
}

}  // namespace sp
