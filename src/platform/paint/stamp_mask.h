#pragma once
// A stamp texture's alpha resampled to the pixel size it is stamped at. Strokes stamp the same
// brush at the same size frame after frame, so the last few are kept.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/texture.h"

namespace sp {

class StampMask {
 public:
  // nullptr for a size below 1 pixel or an empty stamp texture.
  static std::shared_ptr<const StampMask> Get(const Texture& stamp, int width, int height);
  static std::shared_ptr<StampMask> Resample(const Texture& stamp, int width, int height);  // uncached
  static void ClearCache();
  void Finish();  // after filling width, height and alpha: the covered part and alpha4


  int width{0};
  int height{0};
  std::vector<uint8_t> alpha{};   // width * height coverage values, rows from the bottom
  std::vector<uint8_t> alpha4{};  // the same per RGBA byte (a, a, a, 0), for byte-wise blending
  std::vector<std::pair<int, int>> rows{};  // per row the covered run [first, last + 1); (0, 0) when clear
  // The part with any coverage: [x0, x1) x [y0, y1); empty when the stamp is clear.
  int x0{0};
  int y0{0};
  int x1{0};
  int y1{0};
};

}  // namespace sp
