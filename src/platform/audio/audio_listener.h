#pragma once
// The global output volume, applied on top of every source's own.
namespace sp {

class AudioListener {
 public:
  static float volume() { return s_volume; }  // 0 to 1
  static void setVolume(float volume);

 private:
  static inline float s_volume{1};
};

}  // namespace sp
