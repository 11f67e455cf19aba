// Every component type a scene file may name, in one place.
#include "app/game_runtime.h"
#include "audio/audio_components.h"
#include "core/app.h"
#include "core/core_helper_components.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "core/ui_loader.h"
#include "items/items_components.h"
#include "levels/levels_components.h"
#include "motion/motion_components.h"
#include "painting/painting_components.h"
#include "platform/audio/audio_components.h"
#include "platform/paint/paint_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "platform/video/video_components.h"
#include "platform/scene/component_registry.h"
#include "services/google_in_app_review.h"
#include "ui/ui_components.h"
#include "services/store_kit_mgr.h"

namespace sp {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::instance();
  r.Register<App>("App");
  r.Register<Game>("Game");
  r.Register<SceneLoader>("SceneLoader");
  r.Register<UILoader>("UILoader");
  r.Register<GoogleInAppReview>("GoogleInAppReview");
  r.Register<StoreKitMgr>("StoreKitMgr");
  RegisterRenderComponents();
  RegisterUIComponents();
  RegisterPhysicsComponents();
  RegisterPaintComponents();
  RegisterAudioComponents();
  RegisterVideoComponents();
  RegisterGameAudioComponents();
  RegisterCoreHelperComponents();
  RegisterMotionComponents();
  RegisterGameUIComponents();
  RegisterPaintingComponents();
  RegisterItemsComponents();
  RegisterLevelsComponents();
}

}  // namespace sp
