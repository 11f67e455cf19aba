#pragma once
// The renderer system: owns the window and the OpenGL ES 3.0 context, pumps the window's events,
// runs the UI event system before the frame's behaviours, draws every camera by depth and then
// the UI canvases, and presents. One code path for a window and for headless runs.
//
//   engine.AddSystem(std::make_unique<sp::GlesRenderer>(options));
//   if (!engine.GetSystem<sp::GlesRenderer>()->ok()) ... // the window or GL could not start
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/display_options.h"

namespace sp {

class Camera;
class SdlWindow;
class GlesDevice;
class UiRenderer;

class GlesRenderer : public EngineSystem {
 public:
  explicit GlesRenderer(DisplayOptions options = {});
  ~GlesRenderer() override;
  static GlesRenderer* instance();  // the running renderer, or nullptr

  bool ok() const { return m_ok; }
  const DisplayOptions& options() const { return m_options; }
  void OnEvents() override;
  void OnPhysics(float deltaTime) override;  // UI pointer events, so a press selects before OnFrame runs
  void OnRender() override;
  void OnPresent() override;

  // The last rendered frame as a PNG; false (and an error) when it cannot be written.
  bool SaveScreenshot(const std::string& path);
  bool SaveScreenshotIfRequested();  // to options().screenshotPath when one was given
  int drawCalls() const;             // of the last frame
  void RenderCamera(Camera& camera);  // draws it once now into its target or the screen
  GlesDevice& device() { return *m_device; }

 private:
  DisplayOptions m_options{};
  std::unique_ptr<SdlWindow> m_window{};
  std::unique_ptr<GlesDevice> m_device{};
  std::unique_ptr<UiRenderer> m_ui{};
  bool m_ok{false};
};

}  // namespace sp
