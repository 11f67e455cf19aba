/*
 * Owns the root objects of one scene, finds objects by slash-separated path, and raises the loaded
 * flag that roots test before they turn active.
 */
#include "platform/core/scene.h"

#include "platform/core/scene_object.h"

namespace sp {

Scene::~Scene() { DestroyAll(); }

SceneObject* Scene::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (auto& r : m_roots) {
    if (r->name() != head) continue;
    if (slash == std::string::npos) return r.get();
    // For "A/B/C", a root named A whose transform does not find "B/C" is passed over, and a later
    // root named A is still tried.
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
  }
  return nullptr;
}

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> object) {
  SceneObject* raw = object.get();
  m_roots.push_back(std::move(object));
  return raw;
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject* object) {
  // From the back: whole scenes are torn down last root first.
  for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) {
    if (it->get() != object) continue;
    std::unique_ptr<SceneObject> out = std::move(*it);
    m_roots.erase(std::next(it).base());
    return out;
  }
  return nullptr;
}

void Scene::Activate() {
  m_loaded = true;
  // Refs to a snapshot, since handlers may add or destroy roots during the walk.
  std::vector<Ref<SceneObject>> roots;
  for (auto& r : m_roots) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) r->UpdateActiveInHierarchy();
}

void Scene::DestroyAll() {
  while (!m_roots.empty()) SceneObject::DestroyNow(m_roots.back().get());
  m_loaded = false;
}

}  // namespace sp
