#pragma once

namespace sp {

void RegisterPaintingComponents();  // MousePainter, ColorBrush, SprayEffect and the PaintCheck scene's own behaviours

}  // namespace sp
