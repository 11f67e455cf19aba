/*
 * Asks for an interstitial and plays the lose banner each time the screen is enabled, not just on
 * its first frame. Going back hides the screen, then loads the title scene if the app has a scene
 * loader.
 */
#include "ui/ui_level_failed.h"

#include "core/app.h"
#include "core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "services/ads_manager.h"
#include "ui/ui_end_anim.h"

namespace sp {

void UILevelFailed::DescribeFields(Fields<UILevelFailed>& f) {
  f.Field("m_endAnim", &UILevelFailed::m_endAnim);
  f.Method("BackTitle", &UILevelFailed::BackTitle);
}

void UILevelFailed::OnEnabled() {
  AdsManager::instance().ShowInterstitial(AdsManager::InterstitialGap());
  if (m_endAnim) m_endAnim->PlayEndAnim(false);
}

void UILevelFailed::BackTitle() {
  sceneObject().SetActive(false);
  if (App::instance() && App::instance()->sceneLoader()) App::instance()->sceneLoader()->Load(TITLE_SCENE);
}

}  // namespace sp
