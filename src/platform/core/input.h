#pragma once
// The primary pointer (mouse or first touch), in screen pixels with the origin at the bottom-left.
// Window events and test scripts feed it the same way; the frame loop applies what was fed once per frame.
#include <vector>

#include "platform/core/math.h"

namespace sp {

class Input {
 public:
  static bool pointerDown() { return s_down && !s_swallowed; }  // pressed this frame
  static bool pointerUp() { return s_up && !s_swallowed; }      // released this frame
  static bool pointerHeld() { return s_held && !s_swallowed; }
  static Vector2 pointerPosition() { return s_position; }

  static void FeedPress(Vector2 position);
  static void FeedMove(Vector2 position);
  static void FeedRelease(Vector2 position);
  static void BeginFrame();  // applies what was fed since the last frame
  static void Swallow();     // an overlay took this frame's pointer: it reads as untouched until the next frame
  static void Reset();

 private:
  enum class Kind { Press, Move, Release };
  struct Event {
    Kind kind{Kind::Move};
    Vector2 position{0, 0};
  };
  static inline std::vector<Event> s_queue;
  static inline bool s_down{false};
  static inline bool s_up{false};
  static inline bool s_held{false};
  static inline bool s_swallowed{false};
  static inline Vector2 s_position{0, 0};
};

}  // namespace sp
