#pragma once
// Reference targets: a SceneObject itself, or a component of the object (first of that type).
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace sp::detail {
template <class T>
T* ResolveAs(SceneObject* o) {
  if constexpr (std::is_same_v<T, SceneObject>) return o;
  else return o->GetComponent<T>();
}
}  // namespace sp::detail
