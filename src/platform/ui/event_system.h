#pragma once
// Routes the pointer to the UI: hit-tests it against the enabled canvases in drawing order (the
// topmost element first), presses, releases, clicks and drags buttons and scroll views, and holds
// the selected object: a press on a button selects it, a press anywhere else clears it.
// The UI system runs it once per frame at the UI pointer step, before the behaviours. OnFrame.
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace sp {

class EventSystem {
 public:
  static SceneObject* currentSelectedGameObject();
  static void SetSelectedGameObject(SceneObject* object);
  static bool IsPointerOverUI();  // the pointer is over an element that takes pointer hits
  static void ProcessPointer();
  static void Reset();
};

}  // namespace sp
