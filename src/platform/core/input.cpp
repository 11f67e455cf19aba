/*
 * Turns fed events into pointer and key state that holds for a frame. Feed and the pointer pushes
 * fill a queue; BeginFrame replays it in order and sets the flags that the getters read. Pause and
 * quit skip the queue and go straight to the Engine, if one exists. BeginFrame and EndFrame also
 * mark whether CancelPointer acts at once or joins the queue.
 */
#include "platform/core/input.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/run_reset.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add(&Input::Reset);
}

void Input::FeedPress(Vector2 p) { s_queue.push_back({Kind::Press, p}); }
void Input::FeedMove(Vector2 p) { s_queue.push_back({Kind::Move, p}); }
void Input::FeedRelease(Vector2 p) { s_queue.push_back({Kind::Release, p}); }

bool Input::GetKeyDown(Key key) { return key == Key::Back && s_backDown && !s_swallowed; }

void Input::Feed(const InputEvent& fed) {
  // Scripts hold whole window pixels: the pointer acts on the pixel that is recorded, so a replay
  // presses exactly where the run did.
  InputEvent e = fed;
  e.position = Vector2(std::round(fed.position.x), std::round(fed.position.y));
  const bool pauseEvent = e.kind == InputEvent::Kind::Pause || e.kind == InputEvent::Kind::Resume;
  // Drops a repeat before the observer sees it: a Resume while not paused compares false with
  // false and returns.
  if (pauseEvent && (e.kind == InputEvent::Kind::Pause) == s_appPaused) return;
  if (s_observer) s_observer(e);
  // Flips to the bottom-left origin: with a screen height of 960, a window y of 100 becomes 860.
  const Vector2 screen(e.position.x, float(s_screenHeight) - e.position.y);
  switch (e.kind) {
    case InputEvent::Kind::Down: FeedPress(screen); break;
    case InputEvent::Kind::Move: FeedMove(screen); break;
    case InputEvent::Kind::Up: FeedRelease(screen); break;
    case InputEvent::Kind::Key: s_queue.push_back({Kind::BackKey, s_position}); break;
    case InputEvent::Kind::Pause:
    case InputEvent::Kind::Resume:
      s_appPaused = e.kind == InputEvent::Kind::Pause;
      if (Engine::exists()) Engine::instance().SetAppPaused(s_appPaused);
      break;
    case InputEvent::Kind::Quit:
      if (Engine::exists()) Engine::instance().RequestQuit();
      break;
  }
}

void Input::BeginFrame() {
  s_inFrame = true;
  s_swallowed = false;
  s_down = false;
  s_up = false;
  s_backDown = false;
  s_cancelled = false;
  for (const Event& e : s_queue) {
    if (e.kind == Kind::BackKey) {
      s_backDown = true;
      continue;
    }
    if (e.kind == Kind::Cancel) {
      if (s_held) s_down = s_up = s_held = false, s_cancelled = true;
      continue;
    }
    s_position = e.position;
    if (e.kind == Kind::Press && !s_fingerDown) {
      s_fingerDown = true;
      s_down = true;
      s_held = true;
    } else if (e.kind == Kind::Release && s_fingerDown) {
      // A finger whose press was cancelled lifts unheard.
      s_fingerDown = false;
      // A press and release in one frame leave down and up both true and held false. After a
      // cancel, held is already false, so no up is reported.
      s_up = s_held;
      s_held = false;
    }
  }
  s_queue.clear();
}

void Input::EndFrame() { s_inFrame = false; }

void Input::CancelPointer() {
  // A pause fed during OnEvents gets here before BeginFrame, so its cancel lines up behind the
  // events fed earlier.
  if (!s_inFrame) {
    s_queue.push_back({Kind::Cancel, s_position});
    return;
  }
  // A press of this frame came after whatever cancels now: it is the player's answer to it.
  if (s_held && !s_down) s_up = s_held = false, s_cancelled = true;
}

void Input::Swallow() { s_swallowed = true; }

void Input::Reset() {
  s_queue.clear();
  s_down = s_up = s_held = s_fingerDown = s_cancelled = s_inFrame = s_backDown = s_appPaused = s_swallowed = false;
  s_position = {0, 0};
}

}  // namespace sp
