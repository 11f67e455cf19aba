#pragma once

namespace sp {

void RegisterAudioComponents();  // AudioSource

}  // namespace sp
