#pragma once
// The SDL window with its OpenGL ES 3.0 context (EGL), shown on the desktop or on SDL's offscreen
// driver when headless. An engine system: at the events step it feeds Input (pointer, back key), keeps Screen's size,
// pauses and resumes the app and asks to quit; at the swap step it shows the frame, paced to the
// display when asked.
#include <string>

#include "platform/core/engine.h"
#include "platform/window/frame_pacer.h"

namespace sp {

struct WindowSettings {
  std::string title{"Spray Shop"};
  int width{540};
  int height{960};
  bool headless{false};
  bool vsync{true};
  bool paceFrames{false};  // hold frames to the display's rate when the swap does not
  long long maxScreenPixels{1080 * 1920};  // a larger drawable is drawn at fewer pixels and scaled up
};

// The largest size of the same shape as width x height with at most maxPixels pixels (at least 1 x 1).
void FitPixels(int& width, int& height, long long maxPixels);

class SdlWindow : public EngineSystem {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Open(const WindowSettings& settings);  // false (and an error in the log) when SDL or GL cannot start
  void Close();
  void OnEvents() override;  // input to Input, background/foreground to Engine::SetAppPaused, close to RequestQuit
  void OnSwap() override;
  // The frame drawn nothing new: the window keeps showing the last picture, and the swap step only
  // waits out the display's period instead of swapping (unless the window was uncovered meanwhile).
  void KeepPicture() { m_keepPicture = true; }
  bool mustShow() const { return m_mustShow; }  // the window was uncovered: its picture has to be shown again
  int drawableWidth() const { return m_drawableWidth; }
  int drawableHeight() const { return m_drawableHeight; }
  // What the game draws at and Screen reports: the drawable, or less when it is over maxScreenPixels.
  int screenWidth() const { return m_screenWidth; }
  int screenHeight() const { return m_screenHeight; }

 private:
  void Resized(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void* m_window{nullptr};   // SDL_Window
  void* m_context{nullptr};  // SDL_GLContext
  bool m_pace{false};
  bool m_keepPicture{false};
  bool m_mustShow{true};
  double m_period{1.0 / 60};
  FramePacer m_pacer{};
  int m_drawableWidth{0};
  int m_drawableHeight{0};
  int m_screenWidth{0};
  int m_screenHeight{0};
  long long m_maxScreenPixels{0};
  float m_scaleX{1};  // window points to screen pixels
  float m_scaleY{1};
  bool m_pointerDown{false};
  long long m_fingerId{-1};
};

}  // namespace sp
