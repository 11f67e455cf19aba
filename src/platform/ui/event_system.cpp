#include "platform/ui/event_system.h"

#include "platform/core/input.h"
#include "platform/core/run_reset.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_area.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_world.h"

namespace sp {

namespace {

constexpr float kDragThreshold = 10;  // pixels the pointer moves before a press becomes a drag

struct PointerState {
  Ref<SceneObject> selected{};
  Ref<Button> pressed{};
  Ref<DragArea> area{};  // the drag area that took the press; it gets the release wherever it is
  Ref<ScrollRect> dragTarget{};
  bool dragging{false};
  bool eligibleForClick{false};
  Vector2 pressPosition{0, 0};
  bool overUI{false};
};
PointerState g{};
[[maybe_unused]] const bool kReset = RunReset::Add(&EventSystem::Reset);

// Climbs from the hit graphic's object through its parents to the first active, enabled T; a null
// hit gives null.
template <class T> T* Handler(Graphic* hit) {
  for (SceneObject* o = hit ? &hit->sceneObject() : nullptr; o; o = o->parentObject())
    if (T* t = o->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

// The topmost graphic under the point that takes hits, across canvases (last drawn first).
Graphic* EventSystem::HitTest(Vector2 p) {
  auto canvases = UiWorld::instance().SortedCanvases();
  std::vector<UiElement> elements;
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    elements.clear();
    UiWorld::Collect(**c, elements);
    if (const int top = UiWorld::TopHit(elements, p); top >= 0) return elements[size_t(top)].graphic;
  }
  return nullptr;
}

namespace {

// The nearest button or drag area at or above the hit; one of the two, or neither.
struct PressTarget {
  Button* button{nullptr};
  DragArea* area{nullptr};
};
PressTarget PressHandler(Graphic* hit) {
  for (SceneObject* o = hit ? &hit->sceneObject() : nullptr; o; o = o->parentObject()) {
    // The button is tested first, so it wins on an object that has both. One that is not
    // interactable is still returned, and so stops the press from reaching a handler above it.
    if (Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return {b, nullptr};
    if (DragArea* a = o->GetComponent<DragArea>(); a && a->isActiveAndEnabled()) return {nullptr, a};
  }
  return {};
}

}  // namespace

SceneObject* EventSystem::TapTarget(Graphic* hit) {
  const PressTarget target = PressHandler(hit);
  if (target.button) return &target.button->sceneObject();
  if (target.area) return &target.area->sceneObject();
  if (ScrollRect* scroll = Handler<ScrollRect>(hit)) return &scroll->sceneObject();
  return hit ? &hit->sceneObject() : nullptr;
}

SceneObject* EventSystem::currentSelectedGameObject() {
  SceneObject* o = g.selected.get();
  // An inactive selection is hidden but not forgotten: it is reported again once its object is
  // active.
  return o && o->activeInHierarchy() ? o : nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) { g.selected = object; }
bool EventSystem::IsPointerOverUI() { return g.overUI; }
void EventSystem::Reset() { g = PointerState{}; }

// The press ended without a release: everything that took it lets go, and nothing is clicked.
void EventSystem::CancelPress() {
  PointerState was = g;
  g.pressed = nullptr;
  g.area = nullptr;
  g.dragTarget = nullptr;
  g.dragging = false;
  g.eligibleForClick = false;
  if (Button* b = was.pressed.get()) b->PointerUp();
  if (DragArea* a = was.area.get()) a->PointerUp();
  if (was.dragging)
    if (ScrollRect* s = was.dragTarget.get()) s->EndDrag();
}

void EventSystem::ProcessPointer() {
  const Vector2 pos = Input::pointerPosition();
  if (Input::pointerCancelled()) CancelPress();
  if (Input::pointerDown()) {
    Graphic* hit = HitTest(pos);
    g.overUI = hit != nullptr;
    const PressTarget target = PressHandler(hit);
    g.dragTarget = target.area ? nullptr : Handler<ScrollRect>(hit);
    g.dragging = false;
    g.pressPosition = pos;
    g.area = target.area;
    Button* button = target.button;
    if (target.area) {
      g.selected = nullptr;
      g.pressed = nullptr;
      g.eligibleForClick = false;
      target.area->PointerDown();
    } else if (button && button->interactable()) {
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
    if (DragArea* a = g.area.get()) {
      g.area = nullptr;
      a->PointerUp();
    }
    if (g.dragging)
      if (ScrollRect* s = g.dragTarget.get()) s->EndDrag();
    g.dragging = false;
    g.dragTarget = nullptr;
  }
  if (!Input::pointerDown() && !Input::pointerUp() && !Input::pointerHeld()) g.overUI = HitTest(pos) != nullptr;
}

}  // namespace sp
