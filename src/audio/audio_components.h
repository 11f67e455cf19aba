#pragma once

namespace sp {

void RegisterGameAudioComponents();  // AudioManager, AudioClipList

}  // namespace sp
