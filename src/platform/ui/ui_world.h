#pragma once
// Internal to the UI: the enabled canvases and, per canvas, its graphics in drawing order with the
// clip rectangle each one is drawn and hit inside.
#include <vector>

#include "platform/core/geometry.h"

namespace sp {

class Canvas;
class Graphic;
class SceneObject;

struct UiElement {
  Graphic* graphic{nullptr};
  bool clipped{false};
  Rect clip{};  // screen pixels
};

class UiWorld {
 public:
  static UiWorld& instance();
  std::vector<Canvas*> SortedCanvases() const;  // drawing order: low sortingOrder first
  static void Collect(Canvas& canvas, std::vector<UiElement>& out);  // lays the canvas out first; appends
  // The index of the last drawn element that takes hits at the point (inside its clip), or -1.
  static int TopHit(const std::vector<UiElement>& drawn, Vector2 screenPoint);

  std::vector<Canvas*> canvases{};

 private:
  static void Walk(SceneObject& o, bool clipped, Rect clip, std::vector<UiElement>& out);
};

}  // namespace sp
