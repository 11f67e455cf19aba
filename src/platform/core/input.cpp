#include "platform/core/input.h"

#include "platform/core/run_reset.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add(&Input::Reset);
}

void Input::FeedPress(Vector2 p) { s_queue.push_back({Kind::Press, p}); }
void Input::FeedMove(Vector2 p) { s_queue.push_back({Kind::Move, p}); }
void Input::FeedRelease(Vector2 p) { s_queue.push_back({Kind::Release, p}); }

void Input::BeginFrame() {
  s_swallowed = false;
  s_down = false;
  s_up = false;
  for (const Event& e : s_queue) {
    s_position = e.position;
    if (e.kind == Kind::Press && !s_held) {
      s_down = true;
      s_held = true;
    } else if (e.kind == Kind::Release && s_held) {
      s_up = true;
      s_held = false;
    }
  }
  s_queue.clear();
}

void Input::Swallow() { s_swallowed = true; }

void Input::Reset() {
  s_queue.clear();
  s_down = s_up = s_held = s_swallowed = false;
  s_position = {0, 0};
}

}  // namespace sp
