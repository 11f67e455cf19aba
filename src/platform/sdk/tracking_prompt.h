#pragma once
// The system's tracking-authorisation prompt; it answers "true" when the user allowed tracking.
#include <functional>
#include <string>

namespace sp {

class TrackingPrompt {
 public:
  virtual ~TrackingPrompt() = default;
  virtual void Request(std::function<void(std::string answer)> done) = 0;
};

}  // namespace sp
