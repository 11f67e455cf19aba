#pragma once
// Puts a model's node tree under its object. In a scene file, "m_model": "characters/girl.glb"
// builds the tree while the scene is read, so references may point at the model's nodes
// ("Player/Armature/Hips"). Clone copies the built tree like any other children.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/model.h"
#include "platform/scene/fields.h"

namespace sp {

class ModelInstance : public Component {
 public:
  std::shared_ptr<Model> model() const { return m_model; }
  void setModel(std::shared_ptr<Model> model);  // builds the tree under this object now (once per instance)

  static void DescribeFields(Fields<ModelInstance>& f);

 private:
  std::shared_ptr<Model> m_model{};
  bool m_built{false};
};

}  // namespace sp
