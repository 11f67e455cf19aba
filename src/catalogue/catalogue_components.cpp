/*
 * Maps the catalogue's component names to their types in the shared registry, which has to happen
 * before anything looks those names up there.
 */
#include "catalogue/catalogue_components.h"

#include "catalogue/more_games_manager.h"
#include "catalogue/more_games_sever.h"
#include "catalogue/more_games_video.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterCatalogueComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<MoreGamesSever>("MoreGamesSever");
  r.Register<MoreGamesManager>("MoreGamesManager");
  r.Register<MoreGamesVideo>("MoreGamesVideo");
}

}  // namespace sp
