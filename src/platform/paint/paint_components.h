#pragma once
namespace sp {
// PaintCanvas.
void RegisterPaintComponents();
}  // namespace sp
