#pragma once
// The store's in-app review library. Completions arrive on the frame thread.
#include <functional>

namespace sp {

enum class ReviewErrorCode { NoError, Failure };
struct ReviewInfo {
  int id{0};  // which flow request it came from
};

class ReviewSdk {
 public:
  virtual ~ReviewSdk() = default;
  virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) = 0;
  virtual void LaunchReviewFlow(ReviewInfo info, std::function<void()> done) = 0;  // the outcome is not told
};

}  // namespace sp
