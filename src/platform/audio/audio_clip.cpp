#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <fmt/format.h>

#include "platform/audio/wav_decoder.h"
#include "platform/storage/files.h"

namespace sp {

namespace {
constexpr uintmax_t kMaxBytes = 256u << 20;  // far beyond any sound in the game; refuses absurd files unread
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(fullPath, ec);
  // When the size query itself fails, the load goes on, so the read below reports why the file
  // can't be opened.
  if (!ec && size > kMaxBytes) return fail(fmt::format("the file is {} bytes, more than a sound clip may be", size));
  std::string why;
  const auto bytes = Files::ReadBytes(fullPath, &why);
  if (!bytes) return fail(why);
  DecodedWav wav;
  if (!WavDecoder::Decode(*bytes, wav, &why)) return fail(why);
  auto clip = std::make_shared<AudioClip>();
  clip->m_name = std::filesystem::path(fullPath).stem().string();
  clip->m_samples = std::move(wav.samples);
  clip->m_channels = wav.channels;
  clip->m_frequency = wav.frequency;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Placeholder() {
  auto clip = std::make_shared<AudioClip>();
  clip->m_name = "Missing";
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->m_name = std::move(name);
  // Only 2 gives stereo; 0, 1 or 6 all become mono.
  clip->m_channels = channels == 2 ? 2 : 1;
  clip->m_frequency = frequency > 0 ? frequency : 44100;
  // Drops a trailing partial frame, so 5 stereo samples become 4, which is 2 frames.
  samples.resize(samples.size() - samples.size() % size_t(clip->m_channels));
  clip->m_samples = std::move(samples);
  return clip;
}

float AudioClip::length() const { return m_frequency > 0 ? float(frames()) / float(m_frequency) : 0.0f; }

}  // namespace sp
