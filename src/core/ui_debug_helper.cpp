/*
 * Writes a smoothed frame rate, frame time and memory use into a text field.
 */
#include "core/ui_debug_helper.h"

#include "platform/core/memory_stats.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sp {

namespace {
double TenthsOfMB(uint64_t bytes) { return std::ceil(double(bytes) / 1024.0 / 1024.0 * 10.0) / 10.0; }
}  // namespace

void UIDebugHelper::DescribeFields(Fields<UIDebugHelper>& f) { f.Field("m_text", &UIDebugHelper::m_text); }

// Rates round down and times round up: 0.01625 s gives 61 FPS and 16.3ms. A zero frame time shows
// 0 FPS, avoiding a division by zero.
std::string UIDebugHelper::FormatLine(float frameTime, uint64_t allocatedBytes, uint64_t reservedBytes) {
  const float fps = frameTime > 0 ? std::floor(1.0f / frameTime) : 0.0f;
  const float ms = std::ceil(frameTime * 1000.0f * 10.0f) / 10.0f;
  return fmt::format("{} FPS ({}ms) {}/{}MB", fps, ms, TenthsOfMB(allocatedBytes), TenthsOfMB(reservedBytes));
}

// Each call moves the average a tenth of the way: from 0.020, a 0.030 frame gives 0.021.
void UIDebugHelper::UpdateInfoText() {
  // Unscaled, so the figures keep running while the game is paused.
  time += (Time::unscaledDeltaTime() - time) * 0.1f;
  if (!m_text) return;
  m_text->setText(FormatLine(time, MemoryStats::allocatedBytes(), MemoryStats::reservedBytes()));
}

}  // namespace sp
