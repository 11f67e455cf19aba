#pragma once
// The primary pointer (mouse or first touch), in screen pixels with the origin at the bottom-left,
// and the keys a phone has. Outside input (the window's events, an input script) comes in through
// Feed; game-side helpers may push the pointer directly. The frame loop applies what was fed once
// per frame.
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace sp {

enum class Key { Back };  // Back: the phone's back button (Escape on the desktop)

// One event from outside, as the window reports it and input scripts store it.
struct InputEvent {
  enum class Kind { Down, Move, Up, Key, Pause, Resume, Quit };
  Kind kind{Kind::Move};
  Vector2 position{0, 0};  // Down, Move, Up: window pixels from the top-left corner, taken to the nearest whole pixel
  sp::Key key{sp::Key::Back};
  bool operator==(const InputEvent&) const = default;
};

class Input {
 public:
  static bool pointerDown() { return s_down && !s_swallowed; }  // pressed this frame
  static bool pointerUp() { return s_up && !s_swallowed; }      // released this frame
  static bool pointerHeld() { return s_held && !s_swallowed; }
  // The press under way ended this frame without a release (an overlay came or went, the app paused
  // or resumed): act as at a lift, but nothing happens at the lift point. A finger still down
  // stays ignored until it lifts; the next press is a new one. Never taken by an overlay.
  static bool pointerCancelled() { return s_cancelled; }
  static Vector2 pointerPosition() { return s_position; }
  static bool GetKeyDown(Key key);  // pressed this frame, unless an overlay took the frame
  static bool appPaused() { return s_appPaused; }  // the window or a script sent the app to the background

  // Outside input: the window's event pump, input scripts and the demo player. Pause and resume
  // reach Engine::SetAppPaused at once (a repeat of the current state is dropped), quit reaches
  // Engine::RequestQuit at once; the rest waits for the next BeginFrame.
  static void Feed(const InputEvent& event);
  // Sees every event Feed takes, before it is applied (the recorder); empty to stop.
  static void SetObserver(std::function<void(const InputEvent&)> observer) { s_observer = std::move(observer); }
  static void SetScreenHeight(int pixels) { s_screenHeight = pixels; }  // kept by the screen, for Feed's flip

  // Game-side pointer pushes in screen pixels, origin bottom-left (demo autopilots, tests).
  static void FeedPress(Vector2 position);
  static void FeedMove(Vector2 position);
  static void FeedRelease(Vector2 position);
  static void BeginFrame();  // applies what was fed since the last frame
  static void EndFrame();    // the frame is over: a cancel from now on waits for the next BeginFrame
  // Ends the press under way (see pointerCancelled). Between frames it takes its place among the
  // events fed, so those fed before it are cancelled with it; inside a frame it ends a press held
  // since an earlier frame at once, and leaves one that began this frame.
  static void CancelPointer();
  static void Swallow();     // an overlay took this frame's pointer and keys: they read as untouched until the next frame
  static void Reset();       // keeps the observer

 private:
  enum class Kind { Press, Move, Release, BackKey, Cancel };
  struct Event {
    Kind kind{Kind::Move};
    Vector2 position{0, 0};
  };
  static inline std::vector<Event> s_queue;
  static inline std::function<void(const InputEvent&)> s_observer;
  static inline int s_screenHeight{960};
  static inline bool s_appPaused{false};
  static inline bool s_down{false};
  static inline bool s_up{false};
  static inline bool s_held{false};
  static inline bool s_fingerDown{false};  // as the window last said; held or not
  static inline bool s_cancelled{false};
  static inline bool s_inFrame{false};
  static inline bool s_backDown{false};
  static inline bool s_swallowed{false};
  static inline Vector2 s_position{0, 0};
};

}  // namespace sp
