#pragma once
// The screens' effects: one clip of the main scene's clip list, played at the main camera.
#include <memory>

#include "audio/audio_clip_list.h"

namespace sp {

using ClipListSound = const std::shared_ptr<AudioClip>& (AudioClipList::*)() const;

void PlayScreenSound(ClipListSound sound);  // nothing without the main scene (a screen opened on its own)

}  // namespace sp
