#pragma once
// Copies of template objects, through the same field descriptions the scene files use.
namespace sp {

class SceneObject;
class Transform;

// Copies `original` with its components' field values and children; references inside the copy
// point into the copy. A component of an unregistered type is left out (and logged).
SceneObject* Clone(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace sp
