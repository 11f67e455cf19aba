#pragma once
// The SDL window with its OpenGL ES 3.0 context (EGL), shown on the desktop or on SDL's offscreen
// driver when headless. Its event pump feeds Input (pointer, back key, pause and resume) and asks to quit.
#include <string>

namespace sp {

struct WindowSettings {
  std::string title{"Spray Shop"};
  int width{540};
  int height{960};
  bool headless{false};
  bool vsync{true};
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open(const WindowSettings& settings);  // false (and an error in the log) when SDL or GL cannot start
  void Close();
  bool isOpen() const { return m_window != nullptr; }
  void PumpEvents();  // pointer, back key, background/foreground through Input::Feed; close to RequestQuit
  void Swap();
  int drawableWidth() const { return m_drawableWidth; }
  int drawableHeight() const { return m_drawableHeight; }
  bool headless() const { return m_headless; }

 private:
  void* m_window{nullptr};   // SDL_Window
  void* m_context{nullptr};  // SDL_GLContext
  bool m_headless{false};
  bool m_ownsVideo{false};
  int m_drawableWidth{0};
  int m_drawableHeight{0};
  float m_scaleX{1};  // window points to drawable pixels
  float m_scaleY{1};
  bool m_pointerDown{false};
  long long m_fingerId{-1};
};

}  // namespace sp
