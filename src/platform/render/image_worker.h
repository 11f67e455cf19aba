#pragma once
// One background thread for decoding large images, so the frame thread never waits on a decode
// and at most one large image is decoded (and resident in two copies) at a time.
#include <functional>

namespace sp {

class ImageWorker {
 public:
  static void Post(std::function<void()> job);  // runs jobs one after another, in the order posted
};

}  // namespace sp
