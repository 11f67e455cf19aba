// The twelve sound effects of the clip list and the looping music track, synthesised. Effects are
// levelled to the same loudness with room for overlaps in the mixer; the music loops without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bake_steps.h"
#include "job_list.h"
#include "output_dir.h"

namespace sp::bake {

namespace {

// Each clip function starts from a silent mono buffer and mixes layers into it with Tone, Bell and
// NoiseBurst, which add to what is there and stop at the buffer's end. AddSounds queues one job
// per effect that builds the buffer, scales it with Level, encodes it with Wav and writes it; the
// music calls Level itself before it returns. Noise generators are local to a clip and start from
// fixed seeds, so jobs share no random state and each run draws the same noise sequence.
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

using Samples = std::vector<float>;

// A 32-bit xorshift generator: the sequence depends on the seed alone, so a clip's noise is
// repeatable.
class Noise {
 public:
  // Zero is a fixed point of the shifts and xors in Next, which would give the same value for
  // ever, so a zero seed becomes 1.
  explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
  float Next() {  // uniform in [-1, 1)
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t m_state{1};
};

Samples Silence(float seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// `decay` is a time constant, not a length: the level is down to about 37% that many seconds after
// the attack ends. An attack of 0 is allowed, because the division is only reached when t <
// attack.
float Env(float t, float attack, float decay) {  // quick rise, exponential fall
  if (t < 0.0f) return 0.0f;
  return (t < attack ? t / attack : 1.0f) * std::exp(-std::max(0.0f, t - attack) / decay);
}

// Equal temperament around note 69 = 440 Hz; 12 notes up doubles the frequency, so 81 gives 880
// Hz. Fractional notes work too.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Adds a tone with a frequency that may move over time; `shape` 0 sine, 1 soft square, 2 triangle.
void Tone(Samples& s, float start, float length, std::function<float(float)> hz, float attack, float decay, float gain,
          int shape = 0) {
  float phase = 0.0f;
  const size_t a = static_cast<size_t>(start * kRate);
  // The end index is clipped to the buffer, so a tone that starts past the end adds nothing.
  const size_t n = std::min(s.size(), a + static_cast<size_t>(length * kRate));
  for (size_t i = a; i < n; ++i) {
    const float t = static_cast<float>(i - a) / kRate;
    // Phase is summed in cycles sample by sample instead of computed as hz * t, so a moving
    // frequency bends the pitch without jumps in the wave. Wrapping to [0, 1) keeps float
    // precision over long tones.
    phase += hz(t) / kRate;
    phase -= std::floor(phase);
    float v = 0.0f;
    switch (shape) {
      case 0: v = std::sin(kTwoPi * phase); break;
      case 1: v = std::tanh(3.0f * std::sin(kTwoPi * phase)) * 0.8f; break;
      default: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
    }
    // The last 4 ms (about 176 samples) ramp down linearly, since the exponential envelope has not
    // reached zero there and a hard cut would click. It counts back from the clipped end, so tones
    // cut short by the buffer fade as well.
    const float fade = std::min(1.0f, static_cast<float>(n - i) / (0.004f * kRate));
    s[i] += v * Env(t, attack, decay) * gain * fade;
  }
}

// A bell: a few inharmonic partials with their own decays.
void Bell(Samples& s, float start, float hz, float gain, float decay = 0.5f) {
  // Columns are frequency ratio, gain and decay factor; higher partials are quieter and die
  // sooner. The highest bell used here, note 104 at about 3322 Hz, puts its top partial near 13950
  // Hz, still below half of kRate.
  const float partials[4][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.6f}, {3.01f, 0.22f, 0.4f}, {4.2f, 0.12f, 0.25f}};
  // Five time constants leave the longest partial at under 1% of its level when it ends.
  for (const auto& p : partials) Tone(s, start, decay * 5.0f, [=](float) { return hz * p[0]; }, 0.003f, decay * p[2], gain * p[1]);
}

// Filtered noise; `low` and `high` are one-pole cut-offs in Hz.
void NoiseBurst(Samples& s, Noise& rng, float start, float length, float low, float high, float attack, float decay, float gain) {
  // The names refer to the filter, not the parameter: aLow drives the low-pass and so comes from
  // `high`, while aHigh comes from `low`.
  const float aLow = 1.0f - std::exp(-kTwoPi * high / kRate);
  const float aHigh = 1.0f - std::exp(-kTwoPi * low / kRate);
  float lp = 0.0f, hpState = 0.0f;
  const size_t a = static_cast<size_t>(start * kRate);
  const size_t n = std::min(s.size(), a + static_cast<size_t>(length * kRate));
  for (size_t i = a; i < n; ++i) {
    const float t = static_cast<float>(i - a) / kRate;
    lp += aLow * (rng.Next() - lp);
    // hpState follows what lies below `low`; subtracting it from lp leaves the band between the
    // two cut-offs.
    hpState += aHigh * (lp - hpState);
    const float fade = std::min(1.0f, static_cast<float>(n - i) / (0.004f * kRate));
    s[i] += (lp - hpState) * Env(t, attack, decay) * gain * fade;
  }
}

// Same loudness for every effect: the loudest 50 ms window is brought to a fixed level, and the
// peak is held at -10 dBFS, so two effects at once over the music (at its in-game volume, peaking
// near -12 dBFS) still sum below -1 dBFS in the mixer.
void Level(Samples& s, float targetRms = 0.14f, float maxPeak = 0.31f) {
  const size_t w = kRate / 20;
  double best = 0.0;
  // Windows of 2205 samples overlap by half, so a short hit is not split evenly between two of
  // them. The i == 0 case gives a buffer shorter than one window a single, shorter measurement.
  for (size_t i = 0; i + w <= s.size() || i == 0; i += w / 2) {
    double acc = 0.0;
    const size_t end = std::min(s.size(), i + w);
    for (size_t k = i; k < end; ++k) acc += s[k] * s[k];
    best = std::max(best, acc / std::max<size_t>(1, end - i));
    if (end == s.size()) break;
  }
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Silent and empty buffers stop here, before the division by peak.
  if (peak <= 0.0f) return;
  // The smaller gain wins, so a spiky sound can end up below the target loudness. With a
  // loudest-window RMS of 0.28 and a peak of 0.9, the gains are 0.5 and about 0.34, and 0.34 is
  // used.
  const float gain = std::min(targetRms / static_cast<float>(std::sqrt(std::max(best, 1e-12))), maxPeak / peak);
  for (float& v : s) v *= gain;
}

// Bytes are pushed lowest first, so the little-endian layout does not depend on the host.
std::vector<uint8_t> Wav(const Samples& s) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus the
  // samples.
  u32(36 + data);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(data);
  // Clamping comes before scaling, so a sample beyond full scale flattens at 32767 instead of
  // wrapping to the opposite sign.
  for (float v : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
  return out;
}

// ---- the clips ----

Samples Win() {
  Samples s = Silence(1.6f);
  const float notes[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Bell(s, 0.02f + i * 0.11f, MidiHz(notes[i]), 0.5f, 0.35f);
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) Tone(s, 0.5f, 1.1f, [=](float) { return MidiHz(n); }, 0.02f, 0.45f, 0.18f, 2);
  Noise rng(7);
  // Runs twice through notes 96 to 104. The last bells would ring past 1.6 s and are cut with
  // Tone's short fade.
  for (int i = 0; i < 10; ++i) Bell(s, 0.55f + i * 0.07f, MidiHz(96.0f + (i % 5) * 2.0f), 0.08f, 0.12f);
  (void)rng;
  return s;
}

Samples ButtonDown() {
  Samples s = Silence(0.09f);
  Tone(s, 0.0f, 0.09f, [](float t) { return 880.0f - 3500.0f * t; }, 0.002f, 0.025f, 0.8f);
  Noise rng(11);
  NoiseBurst(s, rng, 0.0f, 0.01f, 2000.0f, 9000.0f, 0.0005f, 0.003f, 0.3f);
  return s;
}

Samples ButtonUp() {
  Samples s = Silence(0.08f);
  Tone(s, 0.0f, 0.08f, [](float t) { return 1100.0f + 2500.0f * t; }, 0.002f, 0.02f, 0.7f);
  return s;
}

Samples Wrong() {
  Samples s = Silence(0.5f);
  Tone(s, 0.0f, 0.2f, [](float t) { return MidiHz(64) * (1.0f + 0.01f * std::sin(t * 60.0f)); }, 0.005f, 0.12f, 0.5f, 1);
  Tone(s, 0.2f, 0.3f, [](float t) { return MidiHz(60) * (1.0f + 0.01f * std::sin(t * 60.0f)); }, 0.005f, 0.15f, 0.5f, 1);
  return s;
}

Samples GetCoin() {
  Samples s = Silence(0.5f);
  Tone(s, 0.0f, 0.08f, [](float) { return 987.8f; }, 0.002f, 0.2f, 0.45f, 1);
  // Starts 5 ms before the first note ends, so the first note's 4 ms fade is covered.
  Tone(s, 0.075f, 0.42f, [](float) { return 1318.5f; }, 0.002f, 0.14f, 0.45f, 1);
  Bell(s, 0.075f, 2637.0f, 0.1f, 0.1f);
  return s;
}

Samples CoinFly() {
  Samples s = Silence(0.6f);
  for (int i = 0; i < 6; ++i) {
    const float start = i * 0.07f;
    // Each chirp rises by 60% over its 0.2 s, the first from 700 to 1120 Hz, and each starts 120
    // Hz above the one before.
    Tone(s, start, 0.2f, [=](float t) { return (700.0f + i * 120.0f) * (1.0f + 3.0f * t); }, 0.004f, 0.05f, 0.3f);
  }
  for (int i = 0; i < 8; ++i) Bell(s, 0.05f + i * 0.06f, MidiHz(88.0f + (i % 4) * 3.0f), 0.12f, 0.08f);
  return s;
}

Samples Tips() {
  Samples s = Silence(0.7f);
  Bell(s, 0.0f, MidiHz(79), 0.5f, 0.3f);
  Bell(s, 0.12f, MidiHz(86), 0.45f, 0.35f);
  return s;
}

Samples Hit() {
  Samples s = Silence(0.35f);
  Tone(s, 0.0f, 0.35f, [](float t) { return 120.0f + 300.0f * std::exp(-t * 18.0f); }, 0.002f, 0.09f, 0.9f);
  Tone(s, 0.0f, 0.25f, [](float t) { return 600.0f + 500.0f * std::exp(-t * 25.0f); }, 0.002f, 0.04f, 0.3f, 2);
  Noise rng(21);
  NoiseBurst(s, rng, 0.0f, 0.06f, 100.0f, 2500.0f, 0.001f, 0.015f, 0.6f);
  return s;
}

Samples Spray() {
  // A steady hiss whose ends fade, so a looping source sounds continuous.
  Samples s = Silence(1.0f);
  Noise rng(31);
  // The huge decay makes the envelope flat, leaving a constant hiss.
  NoiseBurst(s, rng, 0.0f, 1.0f, 2500.0f, 9000.0f, 0.0f, 1e6f, 1.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The 7 Hz wobble completes whole cycles in the one-second clip, so it is in step when the
    // clip repeats.
    s[i] *= (0.85f + 0.15f * std::sin(t * kTwoPi * 7.0f)) * std::min({1.0f, t / 0.03f, (1.0f - t) / 0.03f});
  }
  return s;
}

Samples Pen() {
  Samples s = Silence(0.8f);
  Noise rng(41);
  for (int i = 0; i < 10; ++i)
    NoiseBurst(s, rng, i * 0.078f, 0.07f, 1200.0f + (i % 3) * 400.0f, 5000.0f, 0.008f, 0.03f, 0.9f);
  return s;
}

Samples Fireworks() {
  Samples s = Silence(1.8f);
  Tone(s, 0.0f, 0.45f, [](float t) { return 900.0f + 2200.0f * t; }, 0.02f, 0.3f, 0.12f);
  Noise rng(51);
  NoiseBurst(s, rng, 0.45f, 0.5f, 60.0f, 1800.0f, 0.001f, 0.12f, 1.0f);
  Tone(s, 0.45f, 0.4f, [](float t) { return 90.0f - 40.0f * t; }, 0.002f, 0.12f, 0.6f);
  for (int i = 0; i < 22; ++i) {
    // Maps the noise range onto 0.6 to 1.6 s; the gain below falls to zero at 1.6 s, so later
    // crackles are fainter. Times and noise come from the same generator, so changing a burst's
    // length also moves the crackles after it.
    const float t = 0.6f + 1.0f * (0.5f + 0.5f * rng.Next());
    NoiseBurst(s, rng, t, 0.03f, 1500.0f, 9000.0f, 0.0005f, 0.008f, 0.35f * (1.6f - t) / 1.0f);
  }
  return s;
}

Samples Photo() {
  Samples s = Silence(0.4f);
  Noise rng(61);
  for (float t : {0.0f, 0.09f}) {
    NoiseBurst(s, rng, t, 0.05f, 800.0f, 7000.0f, 0.0005f, 0.008f, 1.0f);
    Tone(s, t, 0.05f, [](float) { return 2100.0f; }, 0.0005f, 0.01f, 0.3f);
  }
  NoiseBurst(s, rng, 0.14f, 0.22f, 300.0f, 1500.0f, 0.02f, 0.06f, 0.15f);
  return s;
}

// Eight bars of a bouncy C major tune at 120 beats per minute: 16 seconds, looping.
Samples Music() {
  const float beat = 0.5f, length = 32 * beat;
  // The two extra seconds hold notes that ring past the loop length: the last melody note starts
  // at 15.5 s and ends at 16.3 s.
  Samples s = Silence(length + 2.0f);
  Noise rng(71);
  const int chords[8][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}, {53, 57, 60}, {55, 59, 62}};
  const int roots[8] = {48, 43, 45, 41, 48, 43, 41, 43};
  for (int bar = 0; bar < 8; ++bar) {
    const float t0 = bar * 4 * beat;
    for (int e = 0; e < 8; ++e) {  // bass in eighths, root and fifth
      const float n = roots[bar] + (e % 4 == 2 ? 7.0f : 0.0f);
      Tone(s, t0 + e * beat * 0.5f, beat * 0.5f, [=](float) { return MidiHz(n); }, 0.005f, 0.12f, 0.22f, 2);
    }
    for (int k = 0; k < 4; ++k)  // chord stabs on the off-beats
      for (int note : chords[bar])
        Tone(s, t0 + k * beat + beat * 0.5f, beat * 0.45f, [=](float) { return MidiHz(note + 12.0f); }, 0.004f, 0.09f, 0.05f, 1);
    for (int k = 0; k < 4; ++k) {  // drums
      const float t = t0 + k * beat;
      // The kick sounds on the first and third beats; on the others its gain is 0 and the noise
      // burst below takes its place.
      Tone(s, t, 0.25f, [](float x) { return 50.0f + 90.0f * std::exp(-x * 30.0f); }, 0.001f, 0.09f, k % 2 == 0 ? 0.55f : 0.0f);
      if (k % 2 == 1) NoiseBurst(s, rng, t, 0.15f, 900.0f, 7000.0f, 0.001f, 0.05f, 0.28f);
      for (int h = 0; h < 2; ++h) NoiseBurst(s, rng, t + h * beat * 0.5f, 0.04f, 6000.0f, 12000.0f, 0.0005f, 0.012f, 0.12f);
    }
  }
  // Melody on a bell-like pluck: (beat, midi note, length in beats).
  const float melody[][3] = {
      {0, 76, 1},    {1, 79, 1},    {2, 81, 0.5f}, {2.5f, 79, 0.5f}, {3, 76, 1},    {4, 74, 1},    {5, 79, 1},
      {6, 74, 0.5f}, {6.5f, 72, 0.5f}, {7, 74, 1},  {8, 72, 1},      {9, 76, 1},    {10, 79, 1},   {11, 81, 1},
      {12, 81, 0.5f}, {12.5f, 79, 0.5f}, {13, 77, 1}, {14, 76, 1},   {15, 74, 1},   {16, 76, 1},   {17, 79, 1},
      {18, 84, 1},   {19, 83, 0.5f}, {19.5f, 81, 0.5f}, {20, 79, 1}, {21, 74, 1},   {22, 79, 0.5f}, {22.5f, 81, 0.5f},
      {23, 79, 1},   {24, 77, 1},   {25, 76, 1},   {26, 74, 1},     {27, 76, 0.5f}, {27.5f, 77, 0.5f}, {28, 79, 2},
      {30, 74, 1},   {31, 71, 1}};
  for (const auto& m : melody) {
    Tone(s, m[0] * beat, m[2] * beat + 0.3f, [=](float) { return MidiHz(m[1]); }, 0.004f, 0.22f, 0.16f, 2);
    Tone(s, m[0] * beat, m[2] * beat + 0.3f, [=](float) { return MidiHz(m[1] + 12.0f); }, 0.002f, 0.08f, 0.05f);
  }
  // Fold the tail over the start so the loop point is seamless.
  const size_t n = static_cast<size_t>(length * kRate);
  // Must run before the resize drops the tail, and before Level, so that the peak is measured on
  // the summed samples.
  for (size_t i = n; i < s.size(); ++i) s[i - n] += s[i];
  s.resize(n);
  Level(s, 0.2f, 0.85f);
  return s;
}

struct Sound {
  // Name without folder or extension; AddSounds adds both.
  const char* file;
  Samples (*make)();
};

}  // namespace

// The jobs keep a reference to `out`, so it must outlive JobList::Run. Each one copies its table
// entry.
void AddSounds(JobList& jobs, OutputDir& out) {
  static const Sound sounds[] = {
      {"win", Win},           {"button_down", ButtonDown}, {"button_up", ButtonUp}, {"wrong", Wrong},
      {"get_coin", GetCoin},  {"coin_fly", CoinFly},       {"tips", Tips},          {"hit", Hit},
      {"spray", Spray},       {"pen", Pen},                {"fireworks", Fireworks}, {"photo", Photo},
  };
  for (const Sound& sound : sounds)
    jobs.Add(std::string("sound ") + sound.file, [&out, sound] {
      Samples s = sound.make();
      Level(s);
      out.Write(std::string("sounds/") + sound.file + ".wav", Wav(s));
    });
  jobs.Add("music", [&out] { out.Write("sounds/music_loop.wav", Wav(Music())); });
}

}  // namespace sp::bake
