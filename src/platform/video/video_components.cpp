/*
 * Enters VideoPlayer in the shared ComponentRegistry under the string "VideoPlayer".
 */
#include "platform/video/video_components.h"

#include "platform/scene/component_registry.h"
#include "platform/video/video_player.h"

namespace sp {

void RegisterVideoComponents() { ComponentRegistry::instance().Register<VideoPlayer>("VideoPlayer"); }

}  // namespace sp
