/*
 * Clamps the global volume to 0 to 1 and registers a run reset that restores full volume and
 * clears both mutes.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/core/run_reset.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add([] {
  AudioListener::setVolume(1);
  AudioListener::setMusicMute(false);
  AudioListener::setEffectsMute(false);
});
}

void AudioListener::setVolume(float volume) { s_volume = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace sp
