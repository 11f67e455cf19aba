// Every component type a scene file may name: each area registers its own, and this is the one
// place that calls them.
#include "app/game_runtime.h"
#include "audio/audio_components.h"
#include "catalogue/catalogue_components.h"
#include "core/core_components.h"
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
#include "services/services_components.h"
#include "ui/ui_components.h"

namespace sp {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRenderComponents();
  RegisterUIComponents();
  RegisterPhysicsComponents();
  RegisterPaintComponents();
  RegisterAudioComponents();
  RegisterVideoComponents();
  RegisterCoreComponents();
  RegisterGameAudioComponents();
  RegisterMotionComponents();
  RegisterGameUIComponents();
  RegisterPaintingComponents();
  RegisterServicesComponents();
  RegisterCatalogueComponents();
  RegisterItemsComponents();
  RegisterLevelsComponents();
}

}  // namespace sp
