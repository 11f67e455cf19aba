#include "platform/window/sdl_window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"

namespace sp {

namespace {
// Keeps the GL driver and the EGL vendor library in memory for the rest of the process: windows opened
// again later (tests open many) do not reload it, and leak checkers can still name its code.
void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
  // Drivers probe for optional libraries; clear the failed lookups' message buffer, which glibc
  // would otherwise keep until the thread ends.
  dlerror();
  dlerror();
}
}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowSettings& settings) {
  Close();
  // Headless runs use SDL's offscreen driver on EGL, so the same GLES renderer runs without a display.
  if (settings.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("The window could not start: SDL video failed ({}). Try --headless, or check the display.", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Rendering goes to an offscreen target with its own depth; the window only receives the picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!settings.headless) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* w = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!w) {
    Log::Error("The window of {} x {} could not be opened: {}", settings.width, settings.height, SDL_GetError());
    Close();
    return false;
  }
  m_window = w;
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    Log::Error("No OpenGL ES 3.0 context: {}. Mesa's llvmpipe (libgl1-mesa-dri, libegl-mesa0) serves where there is no GPU.", SDL_GetError());
    Close();
    return false;
  }
  m_context = ctx;
  SDL_GL_MakeCurrent(w, ctx);
  PinGlDriver();
  SDL_GL_SetSwapInterval(settings.vsync && !settings.headless ? 1 : 0);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  m_maxScreenPixels = settings.maxScreenPixels;
  Resized(settings.width, settings.height, dw > 0 ? dw : settings.width, dh > 0 ? dh : settings.height);
  m_pace = settings.paceFrames && !settings.headless;
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(w, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  m_pacer = FramePacer(1.0 / hz);
  m_period = 1.0 / hz;
  return true;
}

void SdlWindow::Close() {
  if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
  m_context = nullptr;
  m_window = nullptr;
  // SDL video stays up for the rest of the process: quitting it unloads the GL driver, and
  // starting it again per window (tests open many) gains nothing.
}

void SdlWindow::OnEvents() {
  if (!m_window) return;
  // Everything from outside goes through Input::Feed, as input scripts do, so a recording of a
  // session replays it exactly. Window points become screen pixels, origin still top-left.
  auto pointer = [&](InputEvent::Kind kind, float x, float y) { Input::Feed({kind, Vector2(x * m_scaleX, y * m_scaleY)}); };
  auto finger = [&](InputEvent::Kind kind, float x, float y) {
    Input::Feed({kind, Vector2(x * float(m_screenWidth), y * float(m_screenHeight))});
  };
  auto paused = [](bool p) { Input::Feed({p ? InputEvent::Kind::Pause : InputEvent::Kind::Resume}); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: Input::Feed({InputEvent::Kind::Quit}); break;
      case SDL_APP_WILLENTERBACKGROUND: paused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: paused(false); break;
      case SDL_WINDOWEVENT:
        // On the desktop, minimising stands in for the phone's background.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) paused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) paused(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) m_mustShow = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int ww = 0, wh = 0, dw = 0, dh = 0;
          SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &ww, &wh);
          SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &dw, &dh);
          if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            Resized(ww, wh, dw, dh);
            Screen::Set(m_screenWidth, m_screenHeight, Screen::orientation());
          }
        }
        break;
      case SDL_KEYDOWN:
        // Escape is the phone's back button on the desktop; Android reports its own key.
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          Input::Feed({InputEvent::Kind::Key, Vector2(0), Key::Back});
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_pointerDown = true;
        pointer(InputEvent::Kind::Down, float(e.button.x), float(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(InputEvent::Kind::Move, float(e.motion.x), float(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_pointerDown) break;
        m_pointerDown = false;
        pointer(InputEvent::Kind::Up, float(e.button.x), float(e.button.y));
        break;
      // The first finger is the pointer; further fingers are ignored.
      case SDL_FINGERDOWN:
        if (m_fingerId >= 0) break;
        m_fingerId = (long long)e.tfinger.fingerId;
        finger(InputEvent::Kind::Down, e.tfinger.x, e.tfinger.y);
        break;
      case SDL_FINGERMOTION:
        if ((long long)e.tfinger.fingerId != m_fingerId) break;
        finger(InputEvent::Kind::Move, e.tfinger.x, e.tfinger.y);
        break;
      case SDL_FINGERUP:
        if ((long long)e.tfinger.fingerId != m_fingerId) break;
        m_fingerId = -1;
        finger(InputEvent::Kind::Up, e.tfinger.x, e.tfinger.y);
        break;
      default: break;
    }
  }
}

void FitPixels(int& width, int& height, long long maxPixels) {
  const double pixels = double(width) * double(height);
  if (maxPixels <= 0 || pixels <= double(maxPixels)) return;
  const double k = std::sqrt(double(maxPixels) / pixels);
  width = std::max(int(double(width) * k), 1);
  height = std::max(int(double(height) * k), 1);
  // A side clamped to one pixel leaves the other to take what is left.
  if (double(width) * double(height) > double(maxPixels)) width = std::max(int(maxPixels / height), 1);
  if (double(width) * double(height) > double(maxPixels)) height = std::max(int(maxPixels / width), 1);
}

void SdlWindow::Resized(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  m_drawableWidth = drawableWidth, m_drawableHeight = drawableHeight;
  m_screenWidth = drawableWidth, m_screenHeight = drawableHeight;
  FitPixels(m_screenWidth, m_screenHeight, m_maxScreenPixels);
  m_scaleX = float(m_screenWidth) / float(windowWidth), m_scaleY = float(m_screenHeight) / float(windowHeight);
}

void SdlWindow::OnSwap() {
  if (!m_window) return;
  if (m_keepPicture && !m_mustShow) {
    // The last picture is still on the window: no swap, no spinning either.
    m_keepPicture = false;
    std::this_thread::sleep_for(std::chrono::duration<double>(m_period));
    return;
  }
  m_keepPicture = false;
  m_mustShow = false;
  using Clock = std::chrono::steady_clock;
  const auto before = Clock::now();
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
  if (!m_pace) return;
  const auto after = Clock::now();
  const double wait = m_pacer.Wait(std::chrono::duration<double>(after.time_since_epoch()).count(),
                                   std::chrono::duration<double>(after - before).count());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace sp
