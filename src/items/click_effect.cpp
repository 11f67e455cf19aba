/*
 * Plays the mouse-down sound at the main camera, or nothing while the app or its audio parts are
 * absent.
 */
#include "items/click_effect.h"

#include "audio/audio_clip_list.h"
#include "audio/audio_manager.h"
#include "core/app.h"

namespace sp {

void PlayClickEffect() {
  App* app = App::instance();
  if (app && app->audioManager() && app->audioList()) app->audioManager()->PlayEffectAtMainCamera(app->audioList()->mouseDownSound());
}

}  // namespace sp
