#pragma once
// A node of a scene: name, active flag, layer, one Transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace sp {

class Component;
class Scene;

class SceneObject : public Object {
 public:
  // Runtime objects go into the active scene (the main scene unless a test says otherwise).
  static SceneObject* Create(std::string name, Transform* parent = nullptr);
  static void Destroy(SceneObject* object);     // at the end of this frame
  static void DestroyNow(SceneObject* object);  // at once
  static void Destroy(Component* component);
  static void DestroyNow(Component* component);

  ~SceneObject() override;

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);
  int layer() const { return m_layer; }
  void setLayer(int layer) { m_layer = layer; }
  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }
  Scene* scene() const { return m_scene; }
  std::string path() const;  // "Root/Child/Name" from the scene root
  bool destroyPending() const { return m_destroyPending; }

  template <class T, class... A> T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T> T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : m_children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return m_children; }
  SceneObject* parentObject() const;

 private:
  friend class Transform;
  friend class Scene;
  friend struct SceneFileBuilder;
  friend class ComponentRegistry;  // reads the defaults off components nobody sees
  friend SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldPositionStays);  // scene/clone.h
  friend class Engine;
  SceneObject(std::string name, Scene* scene);
  // Linked into the tree but not activated: scene files and Clone fill them in first.
  static SceneObject* CreateDetached(std::string name, Scene& scene);
  static SceneObject* CreateDetached(std::string name, SceneObject& parent);

  void Attach(std::unique_ptr<Component> component);
  void Reparent(SceneObject* newParent);  // moves ownership; Transform keeps the pose
  void UpdateActiveInHierarchy();
  void Activate();    // runs created / enabled handlers down the tree
  void Deactivate();  // runs disabled handlers and ends tasks down the tree
  void DestroyComponents();
  void SetSceneRecursive(Scene* scene);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : m_children) child->CollectInChildren<T>(out, includeInactive);
  }

  std::string m_name;
  Scene* m_scene{nullptr};
  Transform m_transform{*this};
  bool m_activeSelf{true};
  bool m_activeInHierarchy{false};
  bool m_destroyPending{false};
  bool m_destroying{false};
  int m_layer{0};
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<SceneObject>> m_children;
};

}  // namespace sp
