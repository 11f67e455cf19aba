/*
 * Enters the level, character, goods and buyer components in the component registry, each under a
 * string equal to its class name. A new type needs both its include and its own Register line.
 */
#include "levels/levels_components.h"

#include "levels/drag_drop.h"
#include "levels/goods.h"
#include "levels/level0.h"
#include "levels/level1.h"
#include "levels/level_sold_cg.h"
#include "levels/line_bar.h"
#include "levels/lover_bar.h"
#include "levels/npc.h"
#include "levels/photo.h"
#include "levels/player.h"
#include "levels/player_status.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterLevelsComponents() {
  auto& r = ComponentRegistry::instance();
  // RegisterLevelComponents registers this same type under this same name.
  r.Register<DragDrop>("DragDrop");
  r.Register<Level0>("Level0");
  r.Register<Level1>("Level1");
  r.Register<LevelSoldCG>("LevelSoldCG");
  r.Register<LineBar>("LineBar");
  r.Register<Player>("Player");
  r.Register<PlayerStatus>("PlayerStatus");
  r.Register<Goods>("Goods");
  r.Register<Photo>("Photo");
  r.Register<NPC>("NPC");
  r.Register<LoverBar>("LoverBar");
}

}  // namespace sp
