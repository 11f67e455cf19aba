/*
 * Plays each sound through an AudioSource on a newly created scene object, and keeps the mute
 * flags, the stored preferences and the live sources in step. All public play methods end in Play,
 * which hands one-shots to a task that removes them once they fall silent. The music loop starts
 * on the first frame; after that UpdateMusic sets its volume and play state every frame from the
 * duck count, the ad state and the pause flag.
 */
#include "audio/audio_manager.h"

#include "audio/audio_clip_list.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "services/ads_manager.h"

namespace sp {

// Goes through the setters instead of assigning the flags, so the listener's groups and sources
// that already exist take the stored values too. The setters write the same values back to the
// preferences.
void AudioManager::OnCreated() {
  SetMusicMute(GetLocalMusicMute());
  SetEffectsMute(GetLocalEffectsMute());
  Button::SetClickHook([this](Button&) { PlayClick(); });
}

void AudioManager::OnDestroyed() {
  // The hook captures this object, so it must be cleared before the manager is gone or the next
  // click would call into a dead one.
  Button::SetClickHook({});
  // The group mutes outlive the manager otherwise; the next manager sets them again.
  AudioListener::setMusicMute(false);
  AudioListener::setEffectsMute(false);
}

// Music on our own object: the main scene stays loaded, so the loop carries across scene switches.
void AudioManager::OnFirstFrame() {
  auto* list = GetComponent<AudioClipList>();
  if (!list || !list->music()) {
    Log::Warning("No music clip in the clip list: the game goes on without music.");
    return;
  }
  m_music = PlayMusic(list->music(), &transform(), MUSIC_VOLUME);
}

void AudioManager::OnFrame() { UpdateMusic(); }

void AudioManager::OnAppPause(bool paused) {
  m_appPaused = paused;
  UpdateMusic();
}

// A full-screen ad pauses the app as it covers it; that is the ad's time, not the background, so
// the music goes on under it, ducked.
void AudioManager::UpdateMusic() {
  // Null until the first frame has run, and for good when the clip list has no music.
  if (!m_music) return;
  // Computed from the base volume each time, so ducking never accumulates: 0.55 normally, 0.55 *
  // 0.2512 = about 0.138 while ducked.
  m_music->setVolume(MUSIC_VOLUME * (ducked() ? DUCK_GAIN : 1.0f));
  const bool play = !m_appPaused || AdsManager::instance().adState == 1;
  if (!play) m_music->Stop();
  else if (!m_music->isPlaying()) m_music->Play();
}

void AudioManager::RemoveDuck() {
  // A surplus release is ignored; a negative count would swallow the next AddDuck.
  if (m_ducks > 0) --m_ducks;
}

bool AudioManager::ducked() const { return m_ducks > 0 || AdsManager::instance().adState == 1; }

void AudioManager::PlayClick() {
  auto* list = GetComponent<AudioClipList>();
  if (list && list->mouseDownSound()) PlayEffectAtMainCamera(list->mouseDownSound());
}

AudioSource* AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip, Transform* positionTransform, float volume) {
  return Play(PLAY_EFFECT_NAME, positionTransform, nullptr, clip, volume, false);
}

AudioSource* AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
  return Play(PLAY_EFFECT_AT_POINT_NAME, nullptr, &position, clip, volume, false);
}

AudioSource* AudioManager::PlayEffectAtMainCamera(const std::shared_ptr<AudioClip>& clip) {
  Camera* camera = Camera::main();
  return PlayEffect(clip, camera ? &camera->transform() : nullptr, 1);
}

AudioSource* AudioManager::PlayMusic(const std::shared_ptr<AudioClip>& clip, Transform* positionTransform, float volume) {
  return Play(PLAY_MUSIC_NAME, positionTransform, nullptr, clip, volume, true);
}

AudioSource* AudioManager::PlayMusic(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
  return Play(PLAY_MUSIC_AT_POINT_NAME, nullptr, &position, clip, volume, true);
}

// The loop flag also picks the mute group: looping sources made here count as music, the others as
// effects. The current mute flag is copied to the source before it plays, so a sound started after
// the switch was set obeys it.
AudioSource* AudioManager::Play(const char* name, Transform* parent, const Vector3* position,
                                const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  SceneObject* object = SceneObject::Create(name);
  // Attached keeping its world position: the parent only decides how long the sound's object lives.
  if (parent) object->transform().SetParent(parent, true);
  if (position) object->transform().setPosition(*position);
  auto* source = object->AddComponent<AudioSource>();
  source->setMusic(loop);
  source->setMute(loop ? m_musicMute : m_effectsMute);
  source->setVolume(volume);
  source->setLoop(loop);
  source->setClip(clip);
  source->setPlayOnAwake(true);
  source->Play();
  if (!loop) StartTask(DestroyAudioSourceOnComplete(source));
  return source;
}

// Runs across frames, so it holds a Ref and tests it again after each wait instead of keeping a
// raw pointer.
Task AudioManager::DestroyAudioSourceOnComplete(Ref<AudioSource> audioSource) {
  while (audioSource && audioSource->isPlaying()) co_await NextFrame();
  // Gone already when its parent was destroyed first; nothing left to remove then.
  if (audioSource) SceneObject::Destroy(&audioSource->sceneObject());
}

void AudioManager::SetMusicMute(bool value) {
  m_musicMute = value;
  SetLocalMusicMute(value);
  AudioListener::setMusicMute(value);
  ApplyMute(true, value);
}

void AudioManager::SetEffectsMute(bool value) {
  m_effectsMute = value;
  SetLocalEffectsMute(value);
  AudioListener::setEffectsMute(value);
  ApplyMute(false, value);
}

// Sets the flag on each active source of one group; sources on inactive objects are passed over.
void AudioManager::ApplyMute(bool music, bool value) {
  for (AudioSource* s : AudioSource::all())
    if (s->music() == music && s->sceneObject().activeInHierarchy()) s->setMute(value);
}

// A key that was never stored reads as 0, so both groups start unmuted.
bool AudioManager::GetLocalMusicMute() { return Preferences::instance().GetInt(MUSIC_MUTE_KEY, 0) > 0; }
void AudioManager::SetLocalMusicMute(bool value) { Preferences::instance().SetInt(MUSIC_MUTE_KEY, value ? 1 : 0); }
bool AudioManager::GetLocalEffectsMute() { return Preferences::instance().GetInt(EFFECTS_MUTE_KEY, 0) > 0; }
void AudioManager::SetLocalEffectsMute(bool value) { Preferences::instance().SetInt(EFFECTS_MUTE_KEY, value ? 1 : 0); }

}  // namespace sp
