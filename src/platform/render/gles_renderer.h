#pragma once
// The renderer system: opens the window (its own engine system, added to the running engine
// here) with its OpenGL ES 3.0 context, draws every camera by depth, and puts the finished frame
// on the window at the present step. One code path for a window and for headless runs. The UI
// and overlays draw themselves at their own steps through device().
//
//   auto* renderer = engine.AddSystem(std::make_unique<sp::GlesRenderer>(options));
//   if (!renderer->ok()) ... // the window or GL could not start
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/display_options.h"

namespace sp {

class Camera;
class SdlWindow;
class GlesDevice;

class GlesRenderer : public EngineSystem {
 public:
  explicit GlesRenderer(DisplayOptions options = {});
  ~GlesRenderer() override;
  static GlesRenderer* instance();  // the running renderer, or nullptr

  bool ok() const { return m_ok; }
  const DisplayOptions& options() const { return m_options; }
  void OnRenderGame() override;
  void OnPresent() override;

  // The last rendered frame as a PNG; false (and an error) when it cannot be written.
  bool SaveScreenshot(const std::string& path);
  bool SaveScreenshotIfRequested();  // to options().screenshotPath when one was given
  int drawCalls() const;             // of the last frame
  void RenderCamera(Camera& camera);  // draws it once now into its target or the screen
  GlesDevice& device() { return *m_device; }
  // Asked before the screen cameras draw: true when what is drawn over them this frame hides the
  // whole screen, so they are skipped (cameras into targets still draw: the game reads those).
  void setScreenHidden(std::function<bool(int width, int height)> hidden) { m_screenHidden = std::move(hidden); }

 private:
  DisplayOptions m_options{};
  SdlWindow* m_window{nullptr};  // the engine's; added before this renderer, so it outlives it
  std::unique_ptr<GlesDevice> m_device{};
  bool m_ok{false};
  std::function<bool(int, int)> m_screenHidden{};
};

}  // namespace sp
