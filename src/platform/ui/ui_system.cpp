#include "platform/ui/ui_system.h"

#include "platform/render/gles_device.h"
#include "platform/render/gles_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_world.h"

namespace sp {

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() {
  if (GlesRenderer* r = GlesRenderer::instance(); r && m_renderer) r->setUiPass(nullptr);
}

void UiSystem::OnUiPointer() { EventSystem::ProcessPointer(); }

void UiSystem::OnRenderUi() {
  GlesRenderer* r = GlesRenderer::instance();
  if (!r || !r->ok()) return;
  // Made at the first frame drawn, so the boot may add the UI before or after the renderer.
  if (!m_renderer) {
    m_renderer = std::make_unique<UiRenderer>(r->device());
    r->setUiPass([ui = m_renderer.get()](int w, int h, std::vector<uint64_t>* signature, bool* uploads) {
      return ui->Prepare(w, h, signature, uploads);
    });
  }
  if (r->frameSkipped()) m_renderer->Discard();
  else m_renderer->Draw(r->device().screenWidth(), r->device().screenHeight());
}

// Must walk the same elements as UiRenderer::Draw: a drawn frame after skipped ones then finds the same atlas.
void UiSystem::OnRenderSkipped() {
  std::vector<UiElement> elements;
  UiQuads quads;
  for (Canvas* canvas : UiWorld::instance().SortedCanvases()) {
    elements.clear();
    UiWorld::Collect(*canvas, elements);
    const float ppu = canvas->scaleFactor();
    for (const UiElement& e : elements) {
      quads.vertices.clear();
      quads.texture = nullptr;
      quads.alphaTexture = false;
      e.graphic->Populate(quads, ppu);
    }
  }
}

}  // namespace sp
