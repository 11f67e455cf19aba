#pragma once
// Plays an AudioClip. Playback follows the engine's unscaled clock, with or without a sound device,
// so "is playing" ends when the clip would have ended with sound. A source whose object is hidden or
// destroyed stops. The AudioSystem's mixer, when a device is open, follows these sources.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;
  static void DescribeFields(Fields<AudioSource>& f);
  static const std::vector<AudioSource*>& all();  // every source that exists, shown or not

  const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
  void setClip(std::shared_ptr<AudioClip> clip);  // a different clip stops the current one
  float volume() const { return m_volume; }       // 0 to 1
  void setVolume(float volume);
  bool loop() const { return m_loop; }
  void setLoop(bool loop) { m_loop = loop; }
  bool mute() const { return m_mute; }            // silent, but the position keeps running
  void setMute(bool mute) { m_mute = mute; }
  bool music() const { return m_music; }  // in the music group, else an effect (looping or not)
  void setMusic(bool music) { m_music = music; }
  bool audible() const;                   // neither muted itself nor by its group's mute
  bool playOnAwake() const { return m_playOnAwake; }  // play whenever the source is activated
  void setPlayOnAwake(bool play) { m_playOnAwake = play; }

  void Play();  // from the start, also when already playing; refused while hidden or disabled
  void Stop();
  bool isPlaying() const;
  double time() const;  // seconds into the clip; wraps when looping

  uint64_t playId() const { return m_playId; }  // changes on every Play, so the mixer sees restarts

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  double Elapsed() const;

  std::shared_ptr<AudioClip> m_clip{};
  float m_volume{1};
  bool m_loop{false};
  bool m_mute{false};
  bool m_music{false};
  bool m_playOnAwake{true};
  bool m_playing{false};
  double m_startTime{0};  // Time::unscaledTime() at Play
  uint64_t m_playId{0};
};

}  // namespace sp
