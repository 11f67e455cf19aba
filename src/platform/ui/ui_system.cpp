#include "platform/ui/ui_system.h"

#include "platform/render/gles_device.h"
#include "platform/render/gles_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_renderer.h"

namespace sp {

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() {
  if (GlesRenderer* r = GlesRenderer::instance(); r && m_renderer) r->setUiPass(nullptr);
}

void UiSystem::OnUiPointer() { EventSystem::ProcessPointer(); }

UiRenderer* UiSystem::Renderer(GlesRenderer& r) {
  // Made at the first frame, so the boot may add the UI before or after the renderer.
  if (!m_renderer) {
    m_renderer = std::make_unique<UiRenderer>(r.device());
    r.setUiPass([ui = m_renderer.get()](int w, int h, std::vector<uint64_t>* signature, bool* uploads) {
      return ui->Prepare(w, h, signature, uploads);
    });
  }
  return m_renderer.get();
}

void UiSystem::OnRenderUi() {
  GlesRenderer* r = GlesRenderer::instance();
  if (!r || !r->ok()) return;
  UiRenderer* ui = Renderer(*r);
  if (r->frameSkipped()) ui->Discard();
  else ui->Draw(r->device().screenWidth(), r->device().screenHeight());
}

// The same walk as a drawn frame: a drawn frame after skipped ones then finds the same atlas.
void UiSystem::OnRenderSkipped() {
  GlesRenderer* r = GlesRenderer::instance();
  if (!r || !r->ok()) return;
  UiRenderer* ui = Renderer(*r);
  ui->Prepare(r->device().screenWidth(), r->device().screenHeight());
  ui->Discard();
}

}  // namespace sp
