#pragma once
// A scene-configured call: an operation a behaviour declared with f.Method, on a component in the
// scene, with its argument. Scene files write it as
//
//   {"target": "Canvas/Title", "call": "UITitle.ChooseLevel", "arg": 1}
//
// Buttons (onClick, onPointerDown, onPointerUp), drag areas and animation events hold lists of them.
// Clone remaps a target inside the copied tree to the copy.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sp {

struct Binding {
  Ref<Component> target{};
  std::function<void(Component&)> call{};  // the operation with its argument bound
  std::string text{};                      // "Type.Method(arg)", the argument as written in the scene

  void Invoke() const;  // nothing (and a warning) when the target is gone
};

// Calls every binding in order. Works on a copy: a call may destroy whatever holds the list.
void Invoke(const std::vector<Binding>& bindings);

}  // namespace sp
