/*
 * Drives SDL2_mixer from the state of the audio sources. Open loads the library, then the audio
 * subsystem, then the device, and undoes the earlier steps if a later one fails. Sync first drops
 * or updates the existing voices, then starts voices for newly playing sources, and last frees
 * converted clips nobody holds any more. A voice ties one channel to one play of one source, and a
 * channel is either in a voice or on the free list.
 */
#include "platform/audio/sdl_mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sdl_mixer_library.h"
#include "platform/core/log.h"

namespace sp {

namespace {

constexpr int kRate = 48000;
constexpr int kChunkFrames = 1024;  // about 21 ms of latency
constexpr int kFirstChannels = 16;

std::string g_library = SdlMixerAudio::DefaultLibrary();

// Low byte first, as WAV requires, whatever the host's own byte order.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}

// The clip as an in-memory WAV, so SDL_mixer does the conversion to the device's rate and layout.
std::vector<uint8_t> ClipAsWav(const AudioClip& clip) {
  const uint32_t dataBytes = uint32_t(clip.samples().size() * 2);
  const uint16_t channels = uint16_t(clip.channels());
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8 byte header, hence 36 and not 44. 100 stereo frames give
  // 400 data bytes and a size of 436.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, uint32_t(clip.frequency()));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  Put32(b, uint32_t(clip.frequency()) * channels * 2);
  Put16(b, uint16_t(channels * 2));
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (int16_t s : clip.samples()) Put16(b, uint16_t(s));
  return b;
}

}  // namespace

struct SdlMixerAudio::Impl {
  std::shared_ptr<const SdlMixerLibrary> mix{};
  struct Chunk {
    // Weak, so the cache does not keep a clip alive; Sync frees the chunk once the clip is gone.
    std::weak_ptr<AudioClip> clip{};
    Mix_Chunk* chunk{nullptr};
  };
  struct Voice {
    int channel{-1};
    Ref<AudioSource> source{};
    uint64_t playId{0};
    std::shared_ptr<AudioClip> clip{};  // keeps the chunk's clip, and so the chunk, alive while it sounds
  };

  std::unordered_map<const AudioClip*, Chunk> chunks{};
  std::vector<Voice> voices{};
  std::vector<int> freeChannels{};
  int channelCount{0};

  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks.find(clip.get());
    // A freed clip's address can come back for a new one; its old chunk is stale.
    if (it != chunks.end() && it->second.clip.lock() == clip) return it->second.chunk;
    if (it != chunks.end()) {
      // No voice can still be playing this chunk: a voice holds its clip, so the clip's address
      // could not have been reused.
      mix->Mix_FreeChunk(it->second.chunk);
      chunks.erase(it);
    }
    const std::vector<uint8_t> wav = ClipAsWav(*clip);
    // The mixer converts into memory of its own and the final 1 closes the stream, so the local
    // WAV bytes may go when this returns.
    Mix_Chunk* chunk = mix->Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) {
      Log::Error("Audio clip {} cannot be converted for the sound device: {}", clip->name(), Mix_GetError());
      return nullptr;
    }
    chunks[clip.get()] = {clip, chunk};
    return chunk;
  }

  int TakeChannel() {
    if (freeChannels.empty()) {
      const int grown = channelCount == 0 ? kFirstChannels : channelCount * 2;
      mix->Mix_AllocateChannels(grown);
      // Pushed from high to low so that pop_back hands out the lowest first. Growing from 16 to 32
      // pushes 31 down to 16, and 16 is taken next.
      for (int c = grown - 1; c >= channelCount; --c) freeChannels.push_back(c);
      channelCount = grown;
    }
    const int c = freeChannels.back();
    freeChannels.pop_back();
    return c;
  }

  static int Level(const AudioSource& s) {
    // A muted source keeps its channel running at level 0, so it is at the right position when
    // unmuted.
    if (!s.audible()) return 0;
    // With source and global volume both at 0.5, the level is 0.25 * 128 = 32.
    return int(std::lround(s.volume() * AudioListener::volume() * MIX_MAX_VOLUME));
  }

  void Sync() {
    for (size_t i = 0; i < voices.size();) {
      Voice& v = voices[i];
      AudioSource* s = v.source.get();
      if (!s || !s->isPlaying() || s->playId() != v.playId || s->clip() != v.clip) {
        // A restarted source has a new play id, so its old voice ends here and the loop below
        // starts another in the same Sync.
        mix->Mix_HaltChannel(v.channel);
        freeChannels.push_back(v.channel);
        // The next voice moves into slot i, so i must not advance.
        voices.erase(voices.begin() + long(i));
        continue;
      }
      // The loop flag was switched on after the channel started as a one-shot.
      if (s->loop() && !mix->Mix_Playing(v.channel)) mix->Mix_PlayChannel(v.channel, ChunkFor(v.clip), -1);
      mix->Mix_Volume(v.channel, Level(*s));
      ++i;
    }
    for (AudioSource* s : AudioSource::all()) {
      if (!s->isPlaying()) continue;
      const bool sounding = std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.playId == s->playId(); });
      if (sounding) continue;
      Mix_Chunk* chunk = ChunkFor(s->clip());
      if (!chunk) continue;
      Voice v{TakeChannel(), s, s->playId(), s->clip()};
      // Set before playing, or the sound would begin at the level left by the channel's previous
      // user.
      mix->Mix_Volume(v.channel, Level(*s));
      if (mix->Mix_PlayChannel(v.channel, chunk, s->loop() ? -1 : 0) < 0) {
        Log::Warning("Audio clip {} cannot start on the mixer: {}", s->clip()->name(), Mix_GetError());
        freeChannels.push_back(v.channel);
        continue;
      }
      voices.push_back(std::move(v));
    }
    // Comes after the voices are dropped, since one of them may have held the last reference to
    // its clip.
    for (auto it = chunks.begin(); it != chunks.end();) {
      if (it->second.clip.expired()) {
        mix->Mix_FreeChunk(it->second.chunk);
        it = chunks.erase(it);
      } else {
        ++it;
      }
    }
  }
};

SdlMixerAudio::SdlMixerAudio() : m_impl(std::make_unique<Impl>()) {}

void SdlMixerAudio::SetLibrary(std::string soname) { g_library = std::move(soname); }
std::string SdlMixerAudio::DefaultLibrary() { return SPRAYSHOP_SONAME_SDL2_MIXER; }

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string* error) {
  std::shared_ptr<const SdlMixerLibrary> mix = SdlMixerLibrary::Load(g_library, error);
  if (!mix) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (mix->Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) < 0) {
    if (error) *error = Mix_GetError();
    // Balances the SDL_InitSubSystem above; no object exists yet whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  mix->Mix_QuerySpec(&rate, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("Sound device open: {} Hz, {} channels, driver {}", rate, channels, driver ? driver : "?");
  std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
  audio->m_impl->mix = std::move(mix);
  return audio;
}

std::future<SdlMixerAudio::Opened> SdlMixerAudio::OpenBeside() {
  // The async policy matters: a deferred task would never report ready to a caller that polls the
  // future.
  return std::async(std::launch::async, [] {
    Opened o;
    o.output = Open(&o.error);
    SDL_TLSCleanup();  // SDL keeps an error text per thread; this one ends here
    return o;
  });
}

SdlMixerAudio::~SdlMixerAudio() {
  const SdlMixerLibrary* mix = m_impl->mix.get();
  // -1 halts every channel, so no chunk is sounding when it is freed. The chunks go before the
  // device closes, and the library table outlives all these calls because m_impl still holds it.
  mix->Mix_HaltChannel(-1);
  for (auto& [clip, c] : m_impl->chunks) mix->Mix_FreeChunk(c.chunk);
  m_impl->chunks.clear();
  mix->Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::Sync() { m_impl->Sync(); }

int SdlMixerAudio::voices() const { return int(m_impl->voices.size()); }

}  // namespace sp
