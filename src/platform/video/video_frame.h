#pragma once
// One decoded picture: RGBA8 rows from the top down, as the video stores them.
#include <cstdint>
#include <vector>

namespace sp {

struct VideoFrame {
  int width{0};
  int height{0};
  double time{0};      // seconds on the playback timeline (continues across loops)
  double duration{0};  // seconds this frame is shown for
  std::vector<uint8_t> pixels{};  // width * height * 4, and a little slack after them
};

}  // namespace sp
