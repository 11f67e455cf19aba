#include "platform/ui/ui_renderer.h"

namespace sp {

UiRenderer::~UiRenderer() = default;
void UiRenderer::Draw(int, int) {}

}  // namespace sp
