#pragma once
// The global output: its volume, applied on top of every source's own, and the two group mutes
// (music, effects) that silence every source of a group, including sources made later.
namespace sp {

class AudioListener {
 public:
  static float volume() { return s_volume; }  // 0 to 1
  static void setVolume(float volume);
  static bool musicMute() { return s_musicMute; }
  static void setMusicMute(bool mute) { s_musicMute = mute; }
  static bool effectsMute() { return s_effectsMute; }
  static void setEffectsMute(bool mute) { s_effectsMute = mute; }

 private:
  static inline float s_volume{1};
  static inline bool s_musicMute{false};
  static inline bool s_effectsMute{false};
};

}  // namespace sp
