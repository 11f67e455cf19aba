/*
 * Opens the mixer output unless headless and forwards the per-frame call to it. A null output is
 * the silent state, where voices() is 0.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/sdl_mixer_audio.h"
#include "platform/core/log.h"

namespace sp {

AudioSystem::AudioSystem(bool headless) {
  if (headless) return;
  std::string error;
  m_output = SdlMixerAudio::Open(&error);
  if (!m_output) Log::Warning("No sound device ({}); the game runs silently.", error);
}

// Defined here because destroying the unique_ptr needs the complete SdlMixerAudio type.
AudioSystem::~AudioSystem() = default;

int AudioSystem::voices() const { return m_output ? m_output->voices() : 0; }

void AudioSystem::OnAudioVideo() {
  if (m_output) m_output->Sync();
}

}  // namespace sp
