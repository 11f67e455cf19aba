/*
 * Builds the shared RenderWorld on the first call to instance().
 */
#include "platform/render/render_world.h"

namespace sp {

RenderWorld& RenderWorld::instance() {
  static RenderWorld world;
  return world;
}

}  // namespace sp
