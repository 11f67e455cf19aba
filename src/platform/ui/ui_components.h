#pragma once
namespace sp {
// Canvas, RectTransform, Image, RawImage, Text, Button, ScrollRect, RectMask.
void RegisterUIComponents();
}  // namespace sp
