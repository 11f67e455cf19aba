#include "items/click_effect.h"

#include "audio/audio_clip_list.h"
#include "audio/audio_manager.h"
#include "core/app.h"
#include "platform/render/camera.h"

namespace sp {

void PlayClickEffect() {
  App* app = App::instance();
  if (!app || !app->audioManager() || !app->audioList()) return;
  Camera* camera = Camera::main();
  app->audioManager()->PlayEffect(app->audioList()->mouseDownSound(), camera ? &camera->transform() : nullptr, 1);
}

}  // namespace sp
