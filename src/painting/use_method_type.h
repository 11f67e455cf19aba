#pragma once
// How MousePainter turns a ray hit into a paint call.
namespace sp {

enum class UseMethodType {
  RaycastHitInfo = 0,       // the full hit: triangle and texture coordinate
  WorldPoint = 1,           // the hit's world point
  NearestSurfacePoint = 2,  // the surface point nearest the hit's world point
  DirectUV = 3,             // the hit's texture coordinate; expects a mesh collider
};

}  // namespace sp
