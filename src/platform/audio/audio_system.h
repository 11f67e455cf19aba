#pragma once
// Sound output. Sources keep their own time on the engine's unscaled clock; this system, when a
// sound device opens, plays them through SDL2_mixer each frame: starts, stops, volume and mute.
// Without a device (headless runs, tests, no audio hardware) sources play silently, same timing.
#include <memory>

#include "platform/core/engine.h"

namespace sp {

class SdlMixerAudio;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(bool headless);  // headless: never opens a device
  ~AudioSystem() override;

  bool deviceOpen() const { return m_output != nullptr; }
  int voices() const;  // mixer channels sounding for a source right now; 0 without a device

  void OnAudioVideo() override;

 private:
  std::unique_ptr<SdlMixerAudio> m_output{};
};

}  // namespace sp
