#include <SDL.h>

#include <climits>
#include <cstring>
#include <fmt/format.h>

#include "platform/audio/wav_decoder.h"

namespace sp {

bool WavDecoder::Decode(std::span<const uint8_t> bytes, DecodedWav& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (bytes.empty()) return fail("the file is empty");
  if (bytes.size() > size_t(INT_MAX)) return fail("the file is too large");
  // A cut-off file is refused rather than played up to the cut; a wrong RIFF size, which some
  // editors write, is not a fault. Low priority, so SDL_WAVE_TRUNCATION in the environment still wins.
  SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_DEFAULT);
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer, &length))
    return fail(SDL_GetError());
  const int channels = spec.channels >= 2 ? 2 : 1;
  // Our own clips are already 16-bit mono or stereo: copied as they are, not through a converter.
  if (spec.format == AUDIO_S16SYS && spec.channels == channels) {
    std::vector<int16_t> samples(length / sizeof(int16_t));
    std::memcpy(samples.data(), buffer, samples.size() * sizeof(int16_t));
    SDL_FreeWAV(buffer);
    samples.resize(samples.size() - samples.size() % size_t(channels));
    out.samples = std::move(samples);
    out.channels = channels;
    out.frequency = spec.freq;
    return true;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels), spec.freq);
  if (!stream) {
    SDL_FreeWAV(buffer);
    return fail(fmt::format("{} channels at {} Hz cannot be converted: {}", spec.channels, spec.freq, SDL_GetError()));
  }
  const bool put = SDL_AudioStreamPut(stream, buffer, int(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  SDL_FreeWAV(buffer);
  if (!put) {
    SDL_FreeAudioStream(stream);
    return fail(fmt::format("the samples cannot be converted: {}", SDL_GetError()));
  }
  std::vector<int16_t> samples(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
  const int got = SDL_AudioStreamGet(stream, samples.data(), int(samples.size() * sizeof(int16_t)));
  SDL_FreeAudioStream(stream);
  if (got < 0) return fail(fmt::format("the samples cannot be converted: {}", SDL_GetError()));
  samples.resize(size_t(got) / sizeof(int16_t));
  samples.resize(samples.size() - samples.size() % size_t(channels));
  out.samples = std::move(samples);
  out.channels = channels;
  out.frequency = spec.freq;
  return true;
}

}  // namespace sp
