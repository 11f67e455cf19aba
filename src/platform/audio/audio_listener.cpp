#include "platform/audio/audio_listener.h"

#include <algorithm>

namespace sp {

void AudioListener::setVolume(float volume) { s_volume = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace sp
