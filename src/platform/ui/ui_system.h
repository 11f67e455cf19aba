#pragma once
// The UI's engine system: routes the pointer to the UI at the UI pointer step (after any overlay
// had it, before the behaviours' OnFrame) and draws the canvases over the game at the UI step,
// through the running renderer when there is one.
//
//   engine.AddSystem(std::make_unique<sp::UiSystem>());
#include <memory>

#include "platform/core/engine.h"

namespace sp {

class GlesRenderer;
class UiRenderer;

class UiSystem : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;

  void OnUiPointer() override;
  void OnRenderUi() override;
  void OnRenderSkipped() override;  // lays out and populates as a draw would, so glyphs go into the atlas in the same order

 private:
  UiRenderer* Renderer(GlesRenderer& renderer);
  std::unique_ptr<UiRenderer> m_renderer{};
};

}  // namespace sp
