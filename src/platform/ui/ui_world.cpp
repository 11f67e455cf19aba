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
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return out;
}

void UiWorld::Collect(Canvas& canvas, std::vector<UiElement>& out) {
  canvas.Layout();
  Walk(canvas.sceneObject(), false, Rect{}, out);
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
        const Vector2 lo = glm::max(clip.min(), r.min()), hi = glm::max(lo, glm::min(clip.max(), r.max()));
        clip = Rect::MinMax(lo, hi);
      }
      clipped = true;
    }
  }
  for (auto& child : o.children()) Walk(*child, clipped, clip, out);
}

}  // namespace sp
