#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace sp::bake {

// Encodes frames into an MP4 in memory with FFmpeg's libraries: H.264 through libx264 when
// libavcodec has it, MPEG-4 part 2 otherwise. Single-threaded, bit-exact flags, fixed settings.
std::vector<uint8_t> EncodeMp4(int width, int height, int fps, int frames, const std::function<Image(int)>& frame);

std::string VideoCodecName();  // the encoder EncodeMp4 uses

}  // namespace sp::bake
