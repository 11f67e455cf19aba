/*
 * Ties each UI component class to the name it is registered under, in one function that makes one
 * Register call per class. All the calls go to the registry that ComponentRegistry::instance()
 * returns, and none uses the result of another. StoreIcon is registered here too, although its
 * header sits under items. Nothing here creates a component; the function only hands over types
 * and names.
 */
#include "ui/ui_components.h"

#include "items/store_icon.h"
#include "platform/scene/component_registry.h"
#include "ui/ad_loading.h"
#include "ui/ui_back_key.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_control.h"
#include "ui/ui_coin_fly_anim.h"
#include "ui/ui_end_anim.h"
#include "ui/ui_game_over.h"
#include "ui/ui_infos.h"
#include "ui/ui_level_completed.h"
#include "ui/ui_level_failed.h"
#include "ui/ui_reward_coin.h"
#include "ui/ui_settings.h"
#include "ui/ui_store.h"
#include "ui/ui_title.h"
#include "ui/photo_saver.h"
#include "ui/screens_check.h"
#include "ui/text_lange_adapter.h"
#include "ui/ui_adapter.h"
#include "ui/ui_lange_adapter.h"
#include "ui/ui_level_end.h"
#include "ui/ui_order_card.h"

namespace sp {

// To add a component to this group, include its header above and give it a line here. The string
// is a separate literal that the compiler does not check against the class, so renaming the class
// alone leaves the old name registered; change the two together.
void RegisterGameUIComponents() {
  ComponentRegistry::instance().Register<TextLangeAdapter>("TextLangeAdapter");
  ComponentRegistry::instance().Register<UILangeAdapter>("UILangeAdapter");
  ComponentRegistry::instance().Register<UIAdapter>("UIAdapter");
  ComponentRegistry::instance().Register<UILevelEnd>("UILevelEnd");
  ComponentRegistry::instance().Register<AdLoading>("AdLoading");
  ComponentRegistry::instance().Register<UIControl>("UIControl");
  ComponentRegistry::instance().Register<UICoinFlyAnim>("UICoinFlyAnim");
  ComponentRegistry::instance().Register<UIEndAnim>("UIEndAnim");
  ComponentRegistry::instance().Register<UIGameOver>("UIGameOver");
  ComponentRegistry::instance().Register<UIInfos>("UIInfos");
  ComponentRegistry::instance().Register<UIOrderCard>("UIOrderCard");
  ComponentRegistry::instance().Register<UILevelCompleted>("UILevelCompleted");
  ComponentRegistry::instance().Register<UILevelFailed>("UILevelFailed");
  ComponentRegistry::instance().Register<UIRewardCoin>("UIRewardCoin");
  ComponentRegistry::instance().Register<UISettings>("UISettings");
  ComponentRegistry::instance().Register<UIStore>("UIStore");
  ComponentRegistry::instance().Register<UITitle>("UITitle");
  ComponentRegistry::instance().Register<StoreIcon>("StoreIcon");
  ComponentRegistry::instance().Register<ScreensCheck>("ScreensCheck");
  ComponentRegistry::instance().Register<UIBackKey>("UIBackKey");
  ComponentRegistry::instance().Register<UIConfirmDialog>("UIConfirmDialog");
  ComponentRegistry::instance().Register<PhotoSaver>("PhotoSaver");
}

}  // namespace sp
