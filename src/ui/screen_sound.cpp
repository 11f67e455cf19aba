/*
 * Calls the given getter on the app's clip list and plays the clip it returns.
 */
#include "ui/screen_sound.h"

#include "audio/audio_manager.h"
#include "core/app.h"

namespace sp {

void PlayScreenSound(ClipListSound sound) {
  App* app = App::instance();
  if (!app || !app->audioManager() || !app->audioList()) return;
  app->audioManager()->PlayEffectAtMainCamera((app->audioList()->*sound)());
}

}  // namespace sp
