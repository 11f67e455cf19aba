/*
 * Ties the thirteen clip members to the keys under which scene data names them.
 */
#include "audio/audio_clip_list.h"

namespace sp {

// The keys are plain text the compiler cannot check against scene files, so renaming a member must
// leave its string here as it is.
void AudioClipList::DescribeFields(Fields<AudioClipList>& f) {
  f.Field("m_winSound", &AudioClipList::m_winSound);
  f.Field("m_mouseDownSound", &AudioClipList::m_mouseDownSound);
  f.Field("m_mouseUpSound", &AudioClipList::m_mouseUpSound);
  f.Field("m_wrongSound", &AudioClipList::m_wrongSound);
  f.Field("m_getCoinSound", &AudioClipList::m_getCoinSound);
  f.Field("m_coinFlySound", &AudioClipList::m_coinFlySound);
  f.Field("m_tipsSound", &AudioClipList::m_tipsSound);
  f.Field("m_hitSound", &AudioClipList::m_hitSound);
  f.Field("m_spraySound", &AudioClipList::m_spraySound);
  f.Field("m_penSound", &AudioClipList::m_penSound);
  f.Field("m_fireworksSound", &AudioClipList::m_fireworksSound);
  f.Field("m_photo", &AudioClipList::m_photo);
  f.Field("m_music", &AudioClipList::m_music);
}

}  // namespace sp
