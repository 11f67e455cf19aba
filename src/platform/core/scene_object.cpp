/*
 * Links, activates and destroys the nodes of a scene's tree. Each node is owned by its parent's
 * child list, or by the scene when it is a root, while raw pointers lead back up. A change to a
 * node's own flag, parent or destruction ends in UpdateActiveInHierarchy, which runs Activate or
 * Deactivate only when the effective state flips; those two pass the change on to the children.
 * Handlers may alter the tree meanwhile, so both walk Refs to what was there at the start.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/task_scheduler.h"

namespace sp {

SceneObject::SceneObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {}

SceneObject::~SceneObject() {
  // Children first, so every destroyed object still finds its parent while it goes.
  while (!m_children.empty()) m_children.pop_back();
  while (!m_components.empty()) m_components.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->sceneObject().scene() : Engine::instance().activeScene();
  std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name), scene));
  SceneObject* raw = obj.get();
  if (parent) {
    raw->m_transform.m_parent = parent;
    parent->sceneObject().m_children.push_back(std::move(obj));
  } else {
    scene->AddRoot(std::move(obj));
  }
  // Comes after linking: with no parent set, the node would be judged as a root.
  raw->UpdateActiveInHierarchy();
  return raw;
}

SceneObject* SceneObject::CreateDetached(std::string name, Scene& scene) {
  return scene.AddRoot(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), &scene)));
}

SceneObject* SceneObject::CreateDetached(std::string name, SceneObject& parent) {
  std::unique_ptr<SceneObject> obj(new SceneObject(std::move(name), parent.m_scene));
  SceneObject* raw = obj.get();
  raw->m_transform.m_parent = &parent.m_transform;
  parent.m_children.push_back(std::move(obj));
  return raw;
}

SceneObject* SceneObject::parentObject() const {
  return m_transform.m_parent ? &m_transform.m_parent->sceneObject() : nullptr;
}

std::string SceneObject::path() const {
  std::string p = m_name;
  for (SceneObject* o = parentObject(); o; o = o->parentObject()) p = o->m_name + "/" + p;
  return p;
}

void SceneObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  UpdateActiveInHierarchy();
}

void SceneObject::UpdateActiveInHierarchy() {
  const SceneObject* parent = parentObject();
  // A root counts as active only in a loaded scene, so objects linked before Scene::Activate wait
  // for it. A hidden parent gives false even where m_activeSelf is true, and showing the parent
  // again brings back just the children whose own flag is set.
  const bool should = !m_destroying && m_activeSelf &&
                      (parent ? parent->m_activeInHierarchy : (m_scene && m_scene->isLoaded()));
  if (should == m_activeInHierarchy) return;
  // Stored before the handlers run: children read it from their parent, and a nested update
  // compares against the new state.
  m_activeInHierarchy = should;
  if (should) Activate();
  else Deactivate();
}

void SceneObject::Activate() {
  // Handlers may add, hide or destroy things while we walk, so walk a snapshot of live references.
  std::vector<Ref<Component>> comps;
  for (auto& c : m_components) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    // A handler has hidden this object, and the nested Deactivate has dealt with the rest.
    if (!m_activeInHierarchy) return;
    Component* c = ref.get();
    if (!c || c->m_destroyed) continue;
    if (!c->m_created) {
      // Set first, so a hide and show from inside OnCreated cannot run it a second time.
      c->m_created = true;
      c->OnCreated();
    }
    if (ref) ref->Refresh();
  }
  std::vector<Ref<SceneObject>> kids;
  for (auto& k : m_children) kids.emplace_back(k.get());
  for (auto& k : kids) {
    if (!m_activeInHierarchy) return;
    if (k) k->UpdateActiveInHierarchy();
  }
}

void SceneObject::Deactivate() {
  std::vector<Ref<Component>> comps;
  for (auto& c : m_components) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    if (!ref) continue;
    if (ref->IsBehaviour()) TaskScheduler::instance().StopAll(static_cast<Behaviour*>(ref.get()));
    ref->Refresh();
  }
  std::vector<Ref<SceneObject>> kids;
  for (auto& k : m_children) kids.emplace_back(k.get());
  for (auto& k : kids)
    if (k) k->UpdateActiveInHierarchy();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->m_owner = this;
  m_components.push_back(std::move(component));
  // On an inactive object the component waits uncreated until Activate reaches it.
  if (!m_activeInHierarchy) return;
  Ref<Component> ref(c);
  c->m_created = true;
  c->OnCreated();
  if (ref) ref->Refresh();
}

void SceneObject::Reparent(SceneObject* newParent) {
  // Holds ownership between the two lists; without it, erasing the old entry would free this
  // object.
  std::unique_ptr<SceneObject> self;
  if (SceneObject* old = parentObject()) {
    auto it = std::find_if(old->m_children.begin(), old->m_children.end(), [&](auto& c) { return c.get() == this; });
    self = std::move(*it);
    old->m_children.erase(it);
  } else if (m_scene) {
    self = m_scene->TakeRoot(this);
  }
  if (newParent) {
    m_transform.m_parent = &newParent->m_transform;
    SetSceneRecursive(newParent->m_scene);
    newParent->m_children.push_back(std::move(self));
  } else {
    m_transform.m_parent = nullptr;
    m_scene->AddRoot(std::move(self));
  }
  // Handlers run only if the move changes the effective state, as when an active object goes under
  // a hidden parent.
  UpdateActiveInHierarchy();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  m_scene = scene;
  for (auto& c : m_children) c->SetSceneRecursive(scene);
}

void SceneObject::Destroy(SceneObject* object) {
  if (!object || object->m_destroyPending || object->m_destroying) return;
  object->m_destroyPending = true;
  Engine::instance().QueueDestroy(object);
}

// Children go before their parent's components. A component that was never created gets no
// OnDestroyed, and m_destroyed keeps a second call from repeating it.
void SceneObject::DestroyComponents() {
  for (auto& k : m_children) k->DestroyComponents();
  for (auto& c : m_components) {
    if (c->m_destroyed) continue;
    c->m_destroyed = true;
    if (c->m_created) c->OnDestroyed();
  }
}

void SceneObject::DestroyNow(SceneObject* object) {
  if (!object || object->m_destroying) return;
  Ref<SceneObject> ref(object);
  // Forces the effective state to false in the next call and makes a nested DestroyNow on the same
  // object return at once.
  object->m_destroying = true;
  object->UpdateActiveInHierarchy();  // disabled handlers and task ends down the tree
  if (!ref) return;
  object->DestroyComponents();
  if (!ref) return;
  // Takes the object out of its list before it is freed, so the list is already consistent when
  // destructors run.
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* parent = object->parentObject()) {
    auto& list = parent->m_children;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == object; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
  } else if (object->m_scene) {
    owned = object->m_scene->TakeRoot(object);
  }
  // Freed here: every Ref to the object, its children and components now reads as missing.
}

void SceneObject::Destroy(Component* component) {
  if (!component) return;
  Engine::instance().QueueDestroy(component);
}

void SceneObject::DestroyNow(Component* component) {
  if (!component || component->m_destroyed) return;
  SceneObject* owner = component->m_owner;
  Ref<Component> ref(component);
  // Set before Refresh, so a handler that destroys the same component again returns at once.
  component->m_destroyed = true;
  component->Refresh();
  if (ref && component->m_created) component->OnDestroyed();
  if (!ref) return;
  auto& list = owner->m_components;
  // Searched only now, as the handlers may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

}  // namespace sp
