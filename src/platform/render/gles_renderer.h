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
#include <vector>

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
  // The UI's part of a frame, asked before the screen cameras draw: true when what it draws this
  // frame hides the whole screen, so they are skipped (cameras into targets still draw: the game
  // reads those); appends what it draws to `signature` and sets `uploads` when drawing it would
  // upload a texture, for telling an unchanged frame.
  using UiPass = std::function<bool(int width, int height, std::vector<uint64_t>* signature, bool* uploads)>;
  void setUiPass(UiPass pass) { m_uiPass = std::move(pass); }
  // Nothing was drawn this frame: it would have drawn the same picture as the last, which is shown again.
  bool frameSkipped() const { return m_frameSkipped; }

 private:
  DisplayOptions m_options{};
  SdlWindow* m_window{nullptr};  // the engine's; added before this renderer, so it outlives it
  std::unique_ptr<GlesDevice> m_device{};
  bool m_ok{false};
  bool Unchanged(const std::vector<Camera*>& cameras, bool screenHidden, bool uiUploads, std::vector<uint64_t>& signature);
  UiPass m_uiPass{};
  bool m_skipUnchanged{false};
  bool m_frameSkipped{false};
  bool m_drawnOnce{false};
  uint64_t m_changesAtPresent{0};  // the device's count of picture changes when the last frame was shown
  std::vector<uint64_t> m_signature{};  // of the last frame drawn
};

}  // namespace sp
