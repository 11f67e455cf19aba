/*
 * Starts opening the sound device on another thread, then syncs the mixer with the sources each
 * frame once it is there. Headless, the future is never valid and no output appears.
 */
#include "platform/audio/audio_system.h"

#include <chrono>

#include "platform/core/log.h"

namespace sp {

AudioSystem::AudioSystem(bool headless) {
  if (headless) return;
  m_opening = SdlMixerAudio::OpenBeside();
}

AudioSystem::~AudioSystem() {
  if (m_opening.valid()) m_opening.wait();
}

void AudioSystem::TakeOpened() {
  // get() leaves the future invalid, so the callers' valid() checks let this run once.
  SdlMixerAudio::Opened o = m_opening.get();
  m_output = std::move(o.output);
  if (!m_output) Log::Warning("No sound device ({}); the game runs silently.", o.error);
}

bool AudioSystem::deviceOpen() {
  if (m_opening.valid()) TakeOpened();
  return m_output != nullptr;
}

int AudioSystem::voices() const { return m_output ? m_output->voices() : 0; }

void AudioSystem::OnAudioVideo() {
  // A zero wait only polls, so the frame is not held up.
  if (m_opening.valid() && m_opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeOpened();
  if (m_output) m_output->Sync();
}

}  // namespace sp
