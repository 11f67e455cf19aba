#pragma once
// A sound: 16-bit samples, mono or stereo, at its file's own rate. The mixer converts to the
// device's rate and layout when it first plays the clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sp {

class AudioClip {
 public:
  // A WAV file (see WavDecoder); nullptr and the reason when it is missing, cut off or unreadable.
  static std::shared_ptr<AudioClip> LoadAsset(const std::string& fullPath, std::string* error);
  static std::shared_ptr<AudioClip> Placeholder();  // silent, of length 0: plays nothing
  // Interleaved samples (frames × channels); for sounds made in code.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency);

  const std::string& name() const { return m_name; }
  float length() const;                                     // seconds
  int frequency() const { return m_frequency; }             // frames per second
  int channels() const { return m_channels; }               // 1 or 2
  int frames() const { return m_channels > 0 ? int(m_samples.size() / size_t(m_channels)) : 0; }
  const std::vector<int16_t>& samples() const { return m_samples; }  // interleaved

 private:
  std::string m_name{};
  std::vector<int16_t> m_samples{};
  int m_channels{1};
  int m_frequency{44100};
};

}  // namespace sp
