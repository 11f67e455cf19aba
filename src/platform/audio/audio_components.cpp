/*
 * Makes AudioSource known to the component registry under its own name.
 */
#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterAudioComponents() { ComponentRegistry::instance().Register<AudioSource>("AudioSource"); }

}  // namespace sp
