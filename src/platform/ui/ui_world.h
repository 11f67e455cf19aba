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
  float pixelsPerUnit{1};  // of its canvas; set by CollectShown
};

class UiWorld {
 public:
  static UiWorld& instance();
  std::vector<Canvas*> SortedCanvases() const;  // drawing order: low sortingOrder first
  static void Collect(Canvas& canvas, std::vector<UiElement>& out);  // lays the canvas out first; appends
  // The index of the last drawn element that takes hits at the point (inside its clip), or -1.
  // What the canvases draw this frame, in drawing order, without what lies under the topmost element
  // that hides the whole screen; true when one does (then nothing under the UI needs drawing).
  bool CollectShown(int screenWidth, int screenHeight, std::vector<UiElement>& out) const;
  // Unclipped, opaque and covering the centre of every pixel of a screen of that size.
  static bool HidesScreen(const UiElement& e, int screenWidth, int screenHeight);
  static int TopHit(const std::vector<UiElement>& drawn, Vector2 screenPoint);

  std::vector<Canvas*> canvases{};

 private:
  static void Walk(SceneObject& o, bool clipped, Rect clip, std::vector<UiElement>& out);
};

}  // namespace sp
