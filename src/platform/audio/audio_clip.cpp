#include "platform/audio/audio_clip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace sp {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxBytes = 256u << 20;  // far beyond any sound effect; refuses absurd headers

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct Parsed {
  std::vector<int16_t> samples{};
  int channels{0};
  int frequency{0};
};

// We parse RIFF ourselves rather than through SDL: SDL quietly decodes ADPCM and pads truncated
// data, and we want such files refused with a reason.
std::string ParseWav(const std::vector<uint8_t>& bytes, Parsed& out) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF/WAVE file";
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  size_t at = 12;
  while (true) {
    if (at + 8 > bytes.size()) return haveFormat ? "truncated: no data chunk" : "truncated: no fmt chunk";
    const uint8_t* h = bytes.data() + at;
    const uint32_t size = U32(h + 4);
    const size_t body = at + 8;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16 || body + size > bytes.size()) return "truncated fmt chunk";
      const uint8_t* f = bytes.data() + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (size < 40) return "truncated extensible fmt chunk";
        format = U16(f + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFormat) return "data chunk before the fmt chunk";
      if (format != kFormatPcm) return fmt::format("not PCM (format code {}); only 16-bit PCM is supported", format);
      if (bits != 16) return fmt::format("{}-bit samples; only 16-bit PCM is supported", bits);
      if (channels != 1 && channels != 2) return fmt::format("{} channels; only mono and stereo are supported", channels);
      if (rate < 4000 || rate > 192000) return fmt::format("unsupported sample rate {} Hz", rate);
      if (blockAlign != channels * 2) return fmt::format("block size {} does not match {} channels of 16 bits", blockAlign, channels);
      if (size > kMaxBytes) return fmt::format("data chunk of {} bytes is too large", size);
      if (body + size > bytes.size()) return fmt::format("truncated: data chunk says {} bytes, file holds {}", size, bytes.size() - body);
      const size_t frames = size / blockAlign;
      out.channels = channels;
      out.frequency = int(rate);
      out.samples.resize(frames * channels);
      const uint8_t* d = bytes.data() + body;
      for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(U16(d + 2 * i));
      return {};
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& fullPath, std::string* error) {
  auto clip = std::make_shared<AudioClip>();
  clip->m_name = std::filesystem::path(fullPath).stem().string();
  std::string reason;
  Parsed parsed;
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    reason = "the file is missing or cannot be read";
  } else {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    reason = ParseWav(bytes, parsed);
  }
  if (!reason.empty()) {
    const std::string message = fmt::format("Audio clip {} cannot be loaded: {}. It plays as silence.", fullPath, reason);
    Log::Error("{}", message);
    if (error) *error = message;
    return clip;
  }
  clip->m_samples = std::move(parsed.samples);
  clip->m_channels = parsed.channels;
  clip->m_frequency = parsed.frequency;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->m_name = std::move(name);
  clip->m_channels = channels == 2 ? 2 : 1;
  clip->m_frequency = frequency > 0 ? frequency : 44100;
  samples.resize(samples.size() - samples.size() % size_t(clip->m_channels));
  clip->m_samples = std::move(samples);
  return clip;
}

float AudioClip::length() const { return m_frequency > 0 ? float(frames()) / float(m_frequency) : 0.0f; }

}  // namespace sp
