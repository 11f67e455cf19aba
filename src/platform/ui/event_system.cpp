#include "platform/ui/event_system.h"

#include "platform/core/input.h"
#include "platform/core/run_reset.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_world.h"

namespace sp {

namespace {

constexpr float kDragThreshold = 10;  // pixels the pointer moves before a press becomes a drag

struct PointerState {
  Ref<SceneObject> selected{};
  Ref<Button> pressed{};
  Ref<ScrollRect> dragTarget{};
  bool dragging{false};
  bool eligibleForClick{false};
  Vector2 pressPosition{0, 0};
  bool overUI{false};
};
PointerState g{};
[[maybe_unused]] const bool kReset = RunReset::Add(&EventSystem::Reset);

// The topmost graphic under the point that takes hits, across canvases (last drawn first).
Graphic* HitTest(Vector2 p) {
  auto canvases = UiWorld::instance().SortedCanvases();
  std::vector<UiElement> elements;
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    elements.clear();
    UiWorld::Collect(**c, elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
      if (!e->graphic->raycastTarget()) continue;
      if (e->clipped && !e->clip.Contains(p)) continue;
      if (e->graphic->Contains(p)) return e->graphic;
    }
  }
  return nullptr;
}

template <class T> T* Handler(Graphic* hit) {
  for (SceneObject* o = hit ? &hit->sceneObject() : nullptr; o; o = o->parentObject())
    if (T* t = o->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

SceneObject* EventSystem::currentSelectedGameObject() {
  SceneObject* o = g.selected.get();
  return o && o->activeInHierarchy() ? o : nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) { g.selected = object; }
bool EventSystem::IsPointerOverUI() { return g.overUI; }
void EventSystem::Reset() { g = PointerState{}; }

void EventSystem::ProcessPointer() {
  const Vector2 pos = Input::pointerPosition();
  if (Input::pointerDown()) {
    Graphic* hit = HitTest(pos);
    g.overUI = hit != nullptr;
    g.dragTarget = Handler<ScrollRect>(hit);
    g.dragging = false;
    g.pressPosition = pos;
    Button* button = Handler<Button>(hit);
    if (button && button->interactable()) {
      g.selected = &button->sceneObject();
      g.pressed = button;
      g.eligibleForClick = true;
      button->PointerDown();  // may destroy it: everything kept is a Ref
    } else {
      g.selected = nullptr;
      g.pressed = nullptr;
      g.eligibleForClick = false;
    }
  }
  if (Input::pointerHeld() && g.dragTarget) {
    if (!g.dragging && glm::length(pos - g.pressPosition) >= kDragThreshold) {
      // A drag takes the press away from the button: no click at the release.
      g.dragging = true;
      if (Button* b = g.pressed.get()) b->PointerUp();
      g.pressed = nullptr;
      g.eligibleForClick = false;
      g.dragTarget->BeginDrag(g.pressPosition);
    }
    if (g.dragging) g.dragTarget->Drag(pos);
  }
  if (Input::pointerUp()) {
    if (Button* b = g.pressed.get()) {
      Ref<Button> ref(b);
      b->PointerUp();
      if (ref && g.eligibleForClick && Handler<Button>(HitTest(pos)) == ref.get()) ref->Click();
    }
    g.pressed = nullptr;
    g.eligibleForClick = false;
    if (g.dragging)
      if (ScrollRect* s = g.dragTarget.get()) s->EndDrag();
    g.dragging = false;
    g.dragTarget = nullptr;
  }
  if (!Input::pointerDown() && !Input::pointerUp() && !Input::pointerHeld()) g.overUI = HitTest(pos) != nullptr;
}

}  // namespace sp
