/*
 * Registers the audio component types under the names by which the component registry can find
 * them.
 */
#include "audio/audio_components.h"

#include "audio/audio_clip_list.h"
#include "audio/audio_manager.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterGameAudioComponents() {
  ComponentRegistry::instance().Register<AudioManager>("AudioManager");
  ComponentRegistry::instance().Register<AudioClipList>("AudioClipList");
}

}  // namespace sp
