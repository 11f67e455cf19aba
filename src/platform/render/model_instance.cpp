#include "platform/render/model_instance.h"

#include "platform/core/scene_object.h"

namespace sp {

void ModelInstance::setModel(std::shared_ptr<Model> model) {
  m_model = std::move(model);
  if (m_model && !m_built) {
    m_built = true;
    m_model->BuildInto(sceneObject());
  }
}

void ModelInstance::DescribeFields(Fields<ModelInstance>& f) {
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
           d.m_built = s.m_built;
         }});
}

}  // namespace sp
