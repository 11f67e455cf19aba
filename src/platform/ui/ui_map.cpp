/*
 * Lists what can be tapped and read on the current screen and writes the list as JSON. Build
 * collects the drawn elements of the sorted canvases into one vector and walks it once; an element
 * may yield an entry for the object that handles its taps, an entry for its visible text, or both.
 * Indices into that vector give the drawing order, which the covered test for texts relies on.
 * Write chains Build, ToJson and the output file.
 */
#include "platform/ui/ui_map.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/storage/output_file.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_area.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_world.h"
#include "platform/core/screen.h"

namespace sp {

namespace {

const char* GraphicKind(const Graphic* g) {
  if (dynamic_cast<const RawImage*>(g)) return "raw image";
  if (dynamic_cast<const Text*>(g)) return "text";
  return "image";
}

std::string FullPath(const SceneObject& o) {
  return o.scene() ? o.scene()->name() + "/" + o.path() : o.path();
}

// Some part of the rect can be seen: inside the screen and the clip it is drawn in.
bool InSight(const Rect& r, const UiElement& e, const Rect& screen) {
  // The screen bounds apply even to a clipped element, as its clip may reach past them. Touching
  // edges do not count, so an empty rectangle is never in sight.
  const Rect seen = e.clipped ? e.clip : screen;
  const Vector2 lo = glm::max(glm::max(seen.min(), screen.min()), r.min()), hi = glm::min(glm::min(seen.max(), screen.max()), r.max());
  return hi.x > lo.x && hi.y > lo.y;
}

// Draws something: some character besides spaces, in a color that does not round to transparent.
bool Legible(const Text& t) {
  if (t.text().find_first_not_of(" \t\n") == std::string::npos) return false;
  // The limit is half a step of an 8-bit alpha: 0.001 gives 0.255 and counts as invisible, 0.002
  // gives 0.51 and is legible.
  return (t.color() * t.tint()).a * 255.0f >= 0.5f;
}

// Screen pixels have the origin at the bottom-left; the map speaks window pixels from the top-left.
void SetRect(UiMapEntry& m, const Rect& r, const Rect& screen) {
  m.rect[0] = int(std::lround(r.x));
  // Flips y and measures to the top edge: on a screen 1920 high, a rectangle at y 100 with height
  // 50 lands at 1770.
  m.rect[1] = int(std::lround(screen.height - (r.y + r.height)));
  m.rect[2] = int(std::lround(r.width));
  m.rect[3] = int(std::lround(r.height));
}

SceneObject* TapTargetAt(const std::vector<UiElement>& drawn, int top) { return top < 0 ? nullptr : EventSystem::TapTarget(drawn[size_t(top)].graphic); }

}  // namespace

std::vector<UiMapEntry> UiMap::Build(bool chinese) {
  std::vector<UiMapEntry> out;
  std::unordered_set<const SceneObject*> listed;
  const Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
  std::vector<UiElement> drawn;
  for (Canvas* canvas : UiWorld::instance().SortedCanvases()) UiWorld::Collect(*canvas, drawn);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const UiElement& e = drawn[i];
    const Text* shownText = dynamic_cast<const Text*>(e.graphic);
    if (e.graphic->raycastTarget()) {
      SceneObject* owner = EventSystem::TapTarget(e.graphic);
      const RectTransform* rt = owner->GetComponent<RectTransform>();
      if (!rt) rt = e.graphic->rectTransform();
      // Out of sight (scrolled away, off screen): no tap reaches it.
      const Rect r = rt ? rt->screenRect() : Rect{};
      // An owner is marked as listed only once an entry is made, so an element out of sight does
      // not stop a later one of the same owner from listing it.
      if (!listed.count(owner) && rt && InSight(r, e, screen)) {
        listed.insert(owner);
        UiMapEntry m;
        m.path = FullPath(*owner);
        const Button* button = owner->GetComponent<Button>();
        const Text* text = nullptr;
        // The first active and enabled control wins: button, then drag area, then scroll view. A
        // button that is not interactable keeps its kind and reports false.
        if (button && button->isActiveAndEnabled()) {
          m.kind = "button";
          m.interactable = button->interactable();
          for (const Binding& b : button->clickBindings()) m.calls.push_back(b.text);
          text = owner->GetComponentInChildren<Text>();
        } else if (const DragArea* area = owner->GetComponent<DragArea>(); area && area->isActiveAndEnabled()) {
          m.kind = "drag area";
          m.interactable = true;
        } else if (const ScrollRect* scroll = owner->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
          m.kind = "scroll view";
          m.interactable = true;
        } else {
          m.kind = GraphicKind(e.graphic);
          text = dynamic_cast<const Text*>(e.graphic);
          if (text == shownText) shownText = nullptr;  // already its own text entry
        }
        if (text && text->isActiveAndEnabled()) m.text = text->text();
        // The accessible label is a fallback, used when no active text was found or the text is
        // empty.
        if (const AccessibleLabel* label = owner->GetComponent<AccessibleLabel>(); label && m.text.empty()) m.text = label->label(chinese);
        SetRect(m, r, screen);
        // Compares tap targets rather than graphics, so a button's own label or icon over its
        // centre does not count as covering it.
        m.covered = TapTargetAt(drawn, UiWorld::TopHit(drawn, r.center())) != owner;
        out.push_back(std::move(m));
      }
    }
    if (!shownText || !Legible(*shownText)) continue;
    const RectTransform* rt = shownText->rectTransform();
    const Rect r = rt ? rt->screenRect() : Rect{};
    if (!rt || !InSight(r, e, screen)) continue;
    UiMapEntry m;
    m.path = FullPath(shownText->sceneObject());
    m.kind = "text";
    m.text = shownText->text();
    SetRect(m, r, screen);
    // Only what is drawn above a text hides it; a button taking the tap through its own label does not.
    const int top = UiWorld::TopHit(drawn, r.center());
    // With the text at index 5, a top hit at 4 (the button behind it) or -1 (none) leaves it
    // uncovered; a hit at 6 covers it only if another object takes that tap.
    m.covered = top > int(i) && TapTargetAt(drawn, top) != EventSystem::TapTarget(e.graphic);
    out.push_back(std::move(m));
  }
  return out;
}

// ordered_json keeps the keys in the order they are added, so the output layout is stable.
std::string UiMap::ToJson(const std::vector<UiMapEntry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const UiMapEntry& e : entries) {
    nlohmann::ordered_json j;
    j["path"] = e.path;
    j["kind"] = e.kind;
    j["interactable"] = e.interactable;
    j["text"] = e.text;
    j["calls"] = e.calls;
    j["rect"] = {e.rect[0], e.rect[1], e.rect[2], e.rect[3]};
    j["covered"] = e.covered;
    list.push_back(std::move(j));
  }
  // Texts come from scene files and the player's language; replace what is not UTF-8 rather than fail.
  return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool UiMap::Write(const std::string& path, bool chinese) {
  const std::vector<UiMapEntry> entries = Build(chinese);
  if (!OutputFile::Write(path, ToJson(entries))) {
    Log::Error("The UI map could not be written to \"{}\".", path);
    return false;
  }
  Log::Info("UI map of {} elements written to \"{}\".", entries.size(), path);
  return true;
}

}  // namespace sp
