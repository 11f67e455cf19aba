#pragma once
// One-shot effects and looping music, each on a scene object of its own, and the two persistent
// mute switches: music mutes every music source, effects every other one (the spray and pen loops
// included), also those made after the switch. It plays the game's music loop for the whole run,
// lower while an ad or a video shows and stopped while the app is in the background, and it is
// the one place every button click sounds from.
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
  // The loop peaks near -12 dBFS at this volume: under a click and fireworks (each at most -10 dBFS)
  // the mix stays below -1 dBFS, and even ducked it stays above -45 dBFS.
  static constexpr float MUSIC_VOLUME = 0.55f;
  static constexpr float DUCK_GAIN = 0.2512f;  // -12 dB

  // Once; the object goes when the sound ends. Under positionTransform (the scene root when null).
  AudioSource* PlayEffect(const std::shared_ptr<AudioClip>& clip, Transform* positionTransform, float volume = 1);
  AudioSource* PlayEffect(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume = 1);
  // The click-effect form every caller uses: under the main camera (the scene root without one), volume 1.
  AudioSource* PlayEffectAtMainCamera(const std::shared_ptr<AudioClip>& clip);
  // Looping; the object stays until something else destroys it.
  AudioSource* PlayMusic(const std::shared_ptr<AudioClip>& clip, Transform* positionTransform, float volume = 1);
  AudioSource* PlayMusic(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume = 1);

  void SetMusicMute(bool value);    // stores the flag and mutes or unmutes every music source
  void SetEffectsMute(bool value);  // the same for every other source
  bool musicMute() const { return m_musicMute; }
  bool effectsMute() const { return m_effectsMute; }

  // The run's music loop, or null when the clip list has none.
  AudioSource* musicSource() const { return m_music.get(); }
  // While any duck is held (or a full-screen ad shows) the music plays 12 dB lower.
  void AddDuck() { ++m_ducks; }
  void RemoveDuck();
  bool ducked() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;

 private:
  static bool GetLocalMusicMute();
  static void SetLocalMusicMute(bool value);
  static bool GetLocalEffectsMute();
  static void SetLocalEffectsMute(bool value);

  AudioSource* Play(const char* name, Transform* parent, const Vector3* position, const std::shared_ptr<AudioClip>& clip,
                    float volume, bool loop);
  Task DestroyAudioSourceOnComplete(Ref<AudioSource> audioSource);
  static void ApplyMute(bool music, bool value);
  void PlayClick();
  void UpdateMusic();  // its volume and whether it plays

  bool m_musicMute{false};
  bool m_effectsMute{false};
  Ref<AudioSource> m_music{};
  int m_ducks{0};
  bool m_appPaused{false};
};

}  // namespace sp
