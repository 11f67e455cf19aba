/*
 * Builds a model's node tree under its object once and switches off the nodes named in
 * m_inactiveNodes. Names and model may arrive in either order: setModel hides after building, and
 * setInactiveNodes hides at once if the tree exists. Scene reading follows the same two paths.
 */
#include "platform/render/model_instance.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

void ModelInstance::setModel(std::shared_ptr<Model> model) {
  m_model = std::move(model);
  // A null model leaves m_built false, so a later real one still builds. After the first build
  // another model only replaces the pointer; the tree stays.
  if (m_model && !m_built) {
    m_built = true;
    m_model->BuildInto(sceneObject());
    HideNodes();
  }
}

void ModelInstance::setInactiveNodes(std::vector<std::string> names) {
  m_inactiveNodes = std::move(names);
  if (m_built) HideNodes();
}

// Walks all descendants with an explicit stack, leaving the object itself untested. Every node
// with a listed name is switched off, and none is switched back on, so dropping a name from the
// list does not show its node again.
void ModelInstance::HideNodes() {
  std::vector<SceneObject*> stack{&sceneObject()};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->children()) {
      if (std::find(m_inactiveNodes.begin(), m_inactiveNodes.end(), c->name()) != m_inactiveNodes.end()) c->SetActive(false);
      stack.push_back(c.get());
    }
  }
}

void ModelInstance::DescribeFields(Fields<ModelInstance>& f) {
  // Read before the model so the tree is built with these hidden.
  f.Add({"m_inactiveNodes",
         [](ModelInstance& o, const nlohmann::json& j, FieldReader& r) {
           if (!ReadValue(j, o.m_inactiveNodes, r)) return false;
           if (o.m_built) o.HideNodes();
           return true;
         },
         [](const ModelInstance& s, ModelInstance& d, const CloneMap&) { d.m_inactiveNodes = s.m_inactiveNodes; },
         "array of string", [](const ModelInstance& o) { return WriteValue(o.m_inactiveNodes); }});
  f.Add({"m_model",
         [](ModelInstance& o, const nlohmann::json& j, FieldReader& r) {
           std::shared_ptr<Model> m;
           if (!ReadValue(j, m, r)) return false;
           o.setModel(m);
           return true;
         },
         // The copy already has the built tree as its children.
         [](const ModelInstance& s, ModelInstance& d, const CloneMap&) {
           d.m_model = s.m_model;
           // Without the flag, a later setModel on the copy would build a second tree beside the
           // cloned one.
           d.m_built = s.m_built;
         },
         "asset Model", [](const ModelInstance& o) { return WriteValue(o.m_model); }});
}

}  // namespace sp
