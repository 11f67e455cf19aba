#pragma once
// Routes the pointer to the UI: hit-tests it against the enabled canvases in drawing order (the
// topmost element first), presses, releases, clicks and drags buttons, drag areas and scroll views,
// and holds the selected object: a press on a button selects it, a press anywhere else clears it.
// The release goes to the button or drag area that took the press, wherever the pointer is then;
// a cancelled press (Input::pointerCancelled) lets them go without a click.
// The UI system runs it once per frame at the UI pointer step, before the behaviours' OnFrame.
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace sp {

class Graphic;

class EventSystem {
 public:
  static SceneObject* currentSelectedGameObject();
  static void SetSelectedGameObject(SceneObject* object);
  static bool IsPointerOverUI();  // the pointer is over an element that takes pointer hits
  static Graphic* HitTest(Vector2 screenPoint);  // the topmost graphic there that takes hits, or nullptr
  // The object a press on this graphic goes to: the nearest button or drag area above it, else the
  // nearest scroll view, else the graphic's own object, which only stops the press.
  static SceneObject* TapTarget(Graphic* hit);
  static void ProcessPointer();
  static void CancelPress();  // what took the press lets go, without a click
  static void Reset();
};

}  // namespace sp
