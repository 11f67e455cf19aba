#pragma once
// One-shot effects and looping music, each on a scene object of its own, and the two persistent
// mute switches: music mutes every looping source, effects every non-looping one.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sp {

class AudioManager : public Behaviour {
 public:
  static constexpr const char* MUSIC_MUTE_KEY = "AudioManager_musicMute";
  static constexpr const char* EFFECTS_MUTE_KEY = "AudioManager_EffectsMute";
  static constexpr const char* PLAY_EFFECT_NAME = "Play effect (AudioManager)";
  static constexpr const char* PLAY_EFFECT_AT_POINT_NAME = "Play effect at point (AudioManager)";
  static constexpr const char* PLAY_MUSIC_NAME = "Play music (AudioManager)";
  static constexpr const char* PLAY_MUSIC_AT_POINT_NAME = "Play music at point (AudioManager)";

  // Once; the object goes when the sound ends. Under positionTransform (the scene root when null).
  AudioSource* PlayEffect(const std::shared_ptr<AudioClip>& clip, Transform* positionTransform, float volume = 1);
  AudioSource* PlayEffect(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume = 1);
  // The click-effect form every caller uses: under the main camera (the scene root without one), volume 1.
  AudioSource* PlayEffectAtMainCamera(const std::shared_ptr<AudioClip>& clip);
  // Looping; the object stays until something else destroys it.
  AudioSource* PlayMusic(const std::shared_ptr<AudioClip>& clip, Transform* positionTransform, float volume = 1);
  AudioSource* PlayMusic(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume = 1);

  void SetMusicMute(bool value);    // stores the flag and mutes or unmutes every looping source shown now
  void SetEffectsMute(bool value);  // the same for every non-looping source
  bool musicMute() const { return m_musicMute; }
  bool effectsMute() const { return m_effectsMute; }

 protected:
  void OnCreated() override;

 private:
  static bool GetLocalMusicMute();
  static void SetLocalMusicMute(bool value);
  static bool GetLocalEffectsMute();
  static void SetLocalEffectsMute(bool value);

  AudioSource* Play(const char* name, Transform* parent, const Vector3* position, const std::shared_ptr<AudioClip>& clip,
                    float volume, bool loop);
  Task DestroyAudioSourceOnComplete(Ref<AudioSource> audioSource);
  static void ApplyMute(bool loop, bool value);

  bool m_musicMute{false};
  bool m_effectsMute{false};
};

}  // namespace sp
