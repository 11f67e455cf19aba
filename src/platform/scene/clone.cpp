/*
 * Clones an object tree in two passes. The first walks the tree with a stack, creates the objects
 * and their components, and records in a CloneMap which copy belongs to which original. The second
 * copies field values through the registered descriptions, using the map to redirect references.
 * The world pose and the active state of the hierarchy are settled last.
 */
#include "platform/scene/clone.h"

#include <typeinfo>

#include "platform/core/check.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"

namespace sp {

namespace {
Component* CopyComponent(const Component& c, SceneObject& to) {
  const ComponentType* t = ComponentRegistry::instance().Find(c);
  SP_CHECK(t, nullptr, "Clone of \"{}\": a component of type {} is not registered and was not copied. Register it with the component list.",
           c.sceneObject().path(), typeid(c).name());
  Component* made = t->add(to);
  made->setEnabled(c.enabled());
  return made;
}

struct Copy {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  void Tree(const SceneObject& from, SceneObject& to) {
    // Objects are mapped as well as components, since a reference may point to either.
    map.map[&from] = &to;
    to.setLayer(from.layer());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    for (auto& c : from.components()) {
      Component* made = CopyComponent(*c, to);
      // An unregistered component gets no map entry, so copied references to it keep pointing at
      // the original.
      if (!made) continue;
      map.map[c.get()] = made;
      pairs.emplace_back(c.get(), made);
    }
  }
};
}  // namespace

SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  Copy copy;
  SceneObject* root = parent ? SceneObject::CreateDetached(original.name(), parent->sceneObject())
                             : SceneObject::CreateDetached(original.name(), *(original.scene() ? original.scene() : Engine::instance().activeScene()));
  root->m_activeSelf = original.m_activeSelf;
  std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, root}};
  while (!stack.empty()) {
    // Taken by value: pop_back removes the element, and the pushes below may move the stack's
    // storage.
    auto [from, to] = stack.back();
    stack.pop_back();
    copy.Tree(*from, *to);
    for (auto& child : from->children()) {
      // Created when pushed, so siblings are made in the original's order although the stack
      // visits the last one first.
      SceneObject* made = SceneObject::CreateDetached(child->name(), *to);
      made->m_activeSelf = child->m_activeSelf;
      stack.emplace_back(child.get(), made);
    }
  }
  // Fields last, once every object and component of the copy exists to be pointed at.
  for (auto& [from, to] : copy.pairs) {
    // Found for every pair, because components of unregistered types were left out of the list.
    const ComponentType* t = ComponentRegistry::instance().Find(*from);
    for (auto& e : t->fields.entries()) e.copy(*from, *to, copy.map);
  }
  // Tree copied the local pose, which depends on the parent. Here world position and rotation are
  // restored; scale stays the local one.
  if (worldPositionStays || !parent) {
    root->transform().setPosition(original.transform().position());
    root->transform().setRotation(original.transform().rotation());
  }
  root->UpdateActiveInHierarchy();
  return root;
}

}  // namespace sp
