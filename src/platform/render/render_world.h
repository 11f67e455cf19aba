#pragma once
// Internal to the renderer: what is enabled and drawable right now. Components join in OnEnabled
// and leave in OnDisabled, so nothing here is ever a destroyed object.
#include <algorithm>
#include <vector>

namespace sp {

class Camera;
class DecalProjector;
class Light;
class Renderer;

class RenderWorld {
 public:
  static RenderWorld& instance();

  template <class T> static void Join(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T> static void Leave(std::vector<T*>& list, T* item) { std::erase(list, item); }

  std::vector<Camera*> cameras{};
  std::vector<Light*> lights{};
  std::vector<Renderer*> renderers{};
  std::vector<DecalProjector*> decals{};
};

}  // namespace sp
