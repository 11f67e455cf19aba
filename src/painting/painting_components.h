#pragma once

namespace sp {

// MousePainter, ColorBrush, SprayEffect, DragDrop, CameraFollow, SteeringWheel,
// ColorSchemeSwitcher, GroupColorSchemeSwitcher and the PaintCheck scene's own behaviours.
void RegisterPaintingComponents();

}  // namespace sp
