#pragma once
// Videos written by tests with FFmpeg's encoders. The top half of every picture is a ramp from black
// at the left edge to white at the right; the bottom half is a gray that changes with each frame,
// so tests can tell frames, orientation and row edges apart.
#include <string>

namespace sp::test {

struct VideoSpec {
  const char* encoder{"mpeg4"};  // or "libx264"
  int width{96};
  int height{160};
  int frames{10};
  int fps{30};
};

bool WriteTestVideo(const std::string& path, const VideoSpec& spec, std::string* error = nullptr);
int BottomGray(int frame);         // the luma written into the bottom half of `frame`
int TopRamp(int x, int width);      // the luma written at column x of the top half

}  // namespace sp::test
