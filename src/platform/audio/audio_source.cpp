/*
 * Tracks what each source is playing purely from the unscaled clock: Play stores a start time and
 * a new play id, and position and end are worked out from the time elapsed since. Each source
 * enters a shared registry on construction and leaves it on destruction, so the list holds no dead
 * pointers. Stopping, hiding or changing the clip just clears the playing flag.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"

namespace sp {

namespace {
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}
// Shared by all sources, so no two plays have the same id; a source that has never played keeps 0.
uint64_t g_nextPlayId{1};
}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void AudioSource::DescribeFields(Fields<AudioSource>& f) {
  f.Field("clip", &AudioSource::m_clip);
  f.Field("volume", &AudioSource::m_volume);
  f.Field("loop", &AudioSource::m_loop);
  f.Field("mute", &AudioSource::m_mute);
  f.Field("music", &AudioSource::m_music);
  f.Field("playOnAwake", &AudioSource::m_playOnAwake);
}

const std::vector<AudioSource*>& AudioSource::all() { return Registry(); }

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  if (clip == m_clip) return;
  m_clip = std::move(clip);
  m_playing = false;
}

bool AudioSource::audible() const {
  return !m_mute && !(m_music ? AudioListener::musicMute() : AudioListener::effectsMute());
}

void AudioSource::setVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("The audio source on \"{}\" cannot play while its object is hidden or the source is disabled.", sceneObject().path());
    return;
  }
  if (!m_clip) {
    Log::Warning("The audio source on \"{}\" has no clip to play.", sceneObject().path());
    return;
  }
  m_playing = true;
  m_startTime = Time::unscaledTime();
  m_playId = g_nextPlayId++;
}

void AudioSource::Stop() { m_playing = false; }

double AudioSource::Elapsed() const { return Time::unscaledTime() - m_startTime; }

bool AudioSource::isPlaying() const {
  if (!m_playing || !m_clip || m_clip->length() <= 0) return false;
  // The flag stays set after a one-shot runs out; only the clock ends it. A 2 second clip that has
  // looped for 5 seconds therefore stops at once when looping is switched off.
  return m_loop || Elapsed() < double(m_clip->length());
}

double AudioSource::time() const {
  if (!m_playing || !m_clip || m_clip->length() <= 0) return 0;
  const double length = m_clip->length();
  // At 5 seconds into a 2 second clip, a looping source reports 1 and a one-shot reports 2.
  return m_loop ? std::fmod(Elapsed(), length) : std::min(Elapsed(), length);
}

void AudioSource::OnEnabled() {
  if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisabled() { m_playing = false; }

}  // namespace sp
