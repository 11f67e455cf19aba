// SceneObject::Clone lives with the scene files: it copies through the same field descriptions.
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"

namespace sp {

namespace {
struct Copy {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  void Tree(const SceneObject& from, SceneObject& to) {
    map.map[&from] = &to;
    to.setLayer(from.layer());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    for (auto& c : from.components()) {
      const ComponentType* t = ComponentRegistry::instance().Find(*c);
      if (!t) {
        Log::Error("Clone of \"{}\": a component of type {} is not registered and was not copied. Register it with the component list.",
                   from.path(), typeid(*c).name());
        continue;
      }
      Component* made = t->add(to);
      made->setEnabled(c->enabled());
      map.map[c.get()] = made;
      pairs.emplace_back(c.get(), made);
    }
  }
};
}  // namespace

SceneObject* SceneObject::Clone(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  Copy copy;
  SceneObject* root = parent ? CreateDetached(original.name(), parent->sceneObject())
                             : CreateDetached(original.name(), *(original.scene() ? original.scene() : Engine::instance().activeScene()));
  root->m_activeSelf = original.m_activeSelf;
  std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, root}};
  while (!stack.empty()) {
    auto [from, to] = stack.back();
    stack.pop_back();
    copy.Tree(*from, *to);
    for (auto& child : from->children()) {
      SceneObject* made = CreateDetached(child->name(), *to);
      made->m_activeSelf = child->m_activeSelf;
      stack.emplace_back(child.get(), made);
    }
  }
  // Fields last, once every object and component of the copy exists to be pointed at.
  for (auto& [from, to] : copy.pairs) {
    const ComponentType* t = ComponentRegistry::instance().Find(*from);
    for (auto& e : t->fields.entries()) e.copy(*from, *to, copy.map);
  }
  if (worldPositionStays || !parent) {
    root->transform().setPosition(original.transform().position());
    root->transform().setRotation(original.transform().rotation());
  }
  root->UpdateActiveInHierarchy();
  return root;
}

}  // namespace sp
