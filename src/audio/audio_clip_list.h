/*
 * Holds shared references to the sound clips and hands them out through read-only getters; it
 * plays nothing itself. DescribeFields exposes the private members to scene loading, which fills
 * them in. AudioManager finds this component on its own scene object, taking the music clip on its
 * first frame and the press sound at each button click.
 */
#pragma once
// The game's named sound clips, configured in the main scene.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sp {

class AudioClipList : public Behaviour {
 public:
  static void DescribeFields(Fields<AudioClipList>& f);

  // The getters return a reference to the member, so code that may outlive this component has to
  // copy the shared_ptr. A clip the scene leaves out is null, which callers must check for.
  const std::shared_ptr<AudioClip>& winSound() const { return m_winSound; }
  const std::shared_ptr<AudioClip>& mouseDownSound() const { return m_mouseDownSound; }  // the click effect of every button
  const std::shared_ptr<AudioClip>& mouseUpSound() const { return m_mouseUpSound; }
  const std::shared_ptr<AudioClip>& wrongSound() const { return m_wrongSound; }
  const std::shared_ptr<AudioClip>& getCoinSound() const { return m_getCoinSound; }
  const std::shared_ptr<AudioClip>& coinFlySound() const { return m_coinFlySound; }
  const std::shared_ptr<AudioClip>& tipsSound() const { return m_tipsSound; }
  const std::shared_ptr<AudioClip>& hitSound() const { return m_hitSound; }
  const std::shared_ptr<AudioClip>& spraySound() const { return m_spraySound; }
  const std::shared_ptr<AudioClip>& penSound() const { return m_penSound; }
  const std::shared_ptr<AudioClip>& fireworksSound() const { return m_fireworksSound; }
  const std::shared_ptr<AudioClip>& photo() const { return m_photo; }
  const std::shared_ptr<AudioClip>& music() const { return m_music; }  // the loop of the whole run

 private:
  // Null until scene loading fills it; nothing else in this class writes the clips.
  std::shared_ptr<AudioClip> m_winSound{};
  std::shared_ptr<AudioClip> m_mouseDownSound{};
  std::shared_ptr<AudioClip> m_mouseUpSound{};
  std::shared_ptr<AudioClip> m_wrongSound{};
  std::shared_ptr<AudioClip> m_getCoinSound{};
  std::shared_ptr<AudioClip> m_coinFlySound{};
  std::shared_ptr<AudioClip> m_tipsSound{};
  std::shared_ptr<AudioClip> m_hitSound{};
  std::shared_ptr<AudioClip> m_spraySound{};
  std::shared_ptr<AudioClip> m_penSound{};
  std::shared_ptr<AudioClip> m_fireworksSound{};
  std::shared_ptr<AudioClip> m_photo{};
  std::shared_ptr<AudioClip> m_music{};
};

}  // namespace sp
