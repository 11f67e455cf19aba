#pragma once
// Sound output. Sources keep their own time on the engine's unscaled clock; this system, when a
// sound device opens, plays them through SDL2_mixer each frame: starts, stops, volume and mute.
// Without a device (headless runs, tests, no audio hardware) sources play silently, same timing.
// The device opens beside the first frames, not before them: reaching a sound server or trying
// drivers that fail can take a tenth of a second. Sounds start at the first frame after it opens.
#include <future>
#include <memory>

#include "platform/audio/sdl_mixer_audio.h"
#include "platform/core/engine.h"

namespace sp {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(bool headless);  // headless: never opens a device
  ~AudioSystem() override;

  bool deviceOpen();  // waits for the device's opening when it is still under way
  int voices() const;  // mixer channels sounding for a source right now; 0 without a device

  void OnAudioVideo() override;

 private:
  void TakeOpened();

  std::future<SdlMixerAudio::Opened> m_opening{};
  std::unique_ptr<SdlMixerAudio> m_output{};
};

}  // namespace sp
