#pragma once
// The SDL2_mixer side of the AudioSystem: one mixer channel per sounding source.
#include <future>
#include <memory>
#include <string>

namespace sp {

class SdlMixerAudio {
 public:
  struct Opened {
    std::unique_ptr<SdlMixerAudio> output{};  // nullptr when no device opens
    std::string error{};
  };
  static std::unique_ptr<SdlMixerAudio> Open(std::string* error);  // nullptr (and *error) when no device opens
  static std::future<Opened> OpenBeside();  // Open on a thread of its own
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
