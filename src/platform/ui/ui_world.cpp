/*
 * Flattens the canvases into one list of graphics, bottom to top, for drawing and hit testing
 * alike. CollectShown takes the outermost canvases in sorted order, lays each one out and walks
 * its objects parent first, handing the clip rectangle down. List position is the only record of
 * depth, so dropping what is covered means erasing a prefix, and finding a hit means scanning from
 * the back.
 */
#include "platform/ui/ui_world.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace sp {

UiWorld& UiWorld::instance() {
  static UiWorld world;
  return world;
}

std::vector<Canvas*> UiWorld::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases)
    // A canvas inside another canvas is drawn as part of it.
    if (!c->sceneObject().parentObject() || !c->sceneObject().parentObject()->GetComponentInParent<Canvas>()) out.push_back(c);
  // Stable, so canvases with equal sortingOrder keep their order in `canvases`: orders 1, 0, 1
  // give the second, the first, then the third.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

void UiWorld::Collect(Canvas& canvas, std::vector<UiElement>& out) {
  // Layout must come first: the walk copies mask rectangles into the elements, and a later layout
  // would not reach those copies.
  canvas.Layout();
  Walk(canvas.sceneObject(), false, Rect{}, out);
}

bool UiWorld::CollectShown(int w, int h, std::vector<UiElement>& out) const {
  const size_t start = out.size();
  size_t shownFrom = start;
  bool hidden = false;
  for (Canvas* canvas : SortedCanvases()) {
    const size_t first = out.size();
    Collect(*canvas, out);
    const float ppu = canvas->scaleFactor();
    for (size_t i = first; i < out.size(); ++i) {
      out[i].pixelsPerUnit = ppu;
      if (HidesScreen(out[i], w, h)) shownFrom = i, hidden = true;
    }
  }
  // The hiding element itself stays, as do entries the caller had before `start`. If elements 1
  // and 3 of five hide the screen, shownFrom ends at 3 and the last two remain.
  out.erase(out.begin() + ptrdiff_t(start), out.begin() + ptrdiff_t(shownFrom));
  return hidden;
}

bool UiWorld::HidesScreen(const UiElement& e, int w, int h) {
  if (e.clipped || !e.graphic->opaque()) return false;
  // The rectangle is convex, so holding the four corner pixels' centres it holds every pixel's.
  const float x0 = 0.5f, y0 = 0.5f, x1 = float(w) - 0.5f, y1 = float(h) - 0.5f;
  return e.graphic->Contains({x0, y0}) && e.graphic->Contains({x1, y0}) && e.graphic->Contains({x0, y1}) && e.graphic->Contains({x1, y1});
}

int UiWorld::TopHit(const std::vector<UiElement>& drawn, Vector2 p) {
  for (int i = int(drawn.size()) - 1; i >= 0; --i) {
    const UiElement& e = drawn[size_t(i)];
    if (!e.graphic->raycastTarget()) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    if (e.graphic->Contains(p)) return i;
  }
  return -1;
}

// An inactive object cuts off its whole subtree. `clip` is passed by value, so a mask narrows it
// for its descendants and not for siblings. The object's own graphics are added before its mask is
// read, so they keep the clip from above.
void UiWorld::Walk(SceneObject& o, bool clipped, Rect clip, std::vector<UiElement>& out) {
  if (!o.activeInHierarchy()) return;
  for (Graphic* g : o.GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back({g, clipped, clip});
  if (RectMask* m = o.GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
      const Rect r = rt->screenRect();
      if (!clipped) {
        clip = r;
      } else {
        // `hi` never falls below `lo`, so masks that do not overlap give an empty rectangle, not a
        // negative one: x ranges 0 to 10 and 20 to 30 give 20 to 20.
        const Vector2 lo = glm::max(clip.min(), r.min()), hi = glm::max(lo, glm::min(clip.max(), r.max()));
        clip = Rect::MinMax(lo, hi);
      }
      clipped = true;
    }
  }
  for (auto& child : o.children()) Walk(*child, clipped, clip, out);
}

}  // namespace sp
