#pragma once
// The SDL2_mixer side of the AudioSystem: one mixer channel per sounding source.
#include <memory>
#include <string>

namespace sp {

class SdlMixerAudio {
 public:
  static std::unique_ptr<SdlMixerAudio> Open(std::string* error);  // nullptr (and *error) when no device opens
  // The SDL2_mixer file Open loads from now on (DefaultLibrary(), the build's own, to start with);
  // tests name one that does not exist.
  static void SetLibrary(std::string soname);
  static std::string DefaultLibrary();
  ~SdlMixerAudio();
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  void Sync();  // makes the channels match every source's play state, volume and mute
  int voices() const;

 private:
  struct Impl;
  SdlMixerAudio();
  std::unique_ptr<Impl> m_impl{};
};

}  // namespace sp
