#pragma once
// The SDL2_mixer functions the sound output calls, opened when a sound device is, not linked: the
// music and tracker decoders it brings along (FluidSynth, ModPlug, FLAC, mpg123, Opus, Vorbis) are
// never used, as our clips reach it as WAV, and headless runs never load any of it.
#include <memory>
#include <string>

#include <SDL_mixer.h>

namespace sp {

struct SdlMixerLibrary {
  // The functions of the file `soname`; nullptr and *error (the loader's words) when it cannot be loaded.
  static std::shared_ptr<const SdlMixerLibrary> Load(const std::string& soname, std::string* error);

  decltype(&::Mix_OpenAudio) Mix_OpenAudio{};
  decltype(&::Mix_QuerySpec) Mix_QuerySpec{};
  decltype(&::Mix_CloseAudio) Mix_CloseAudio{};
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels{};
  decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW{};
  decltype(&::Mix_FreeChunk) Mix_FreeChunk{};
  decltype(&::Mix_PlayChannel) Mix_PlayChannel{};
  decltype(&::Mix_HaltChannel) Mix_HaltChannel{};
  decltype(&::Mix_Playing) Mix_Playing{};
  decltype(&::Mix_Volume) Mix_Volume{};
};

}  // namespace sp
