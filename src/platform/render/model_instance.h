#pragma once
// Puts a model's node tree under its object. In a scene file, "m_model": "characters/girl.glb"
// builds the tree while the scene is read, so references may point at the model's nodes
// ("Player/Armature/Hips"). Clone copies the built tree like any other children.
// "m_inactiveNodes": names of nodes built hidden (decoration variants the game shows one of).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/model.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class ModelInstance : public Component {
 public:
  std::shared_ptr<Model> model() const { return m_model; }
  void setModel(std::shared_ptr<Model> model);  // builds the tree under this object now (once per instance)
  void setInactiveNodes(std::vector<std::string> names);  // nodes of these names are hidden, now or when built

  static void DescribeFields(Fields<ModelInstance>& f);

 private:
  void HideNodes();
  std::shared_ptr<Model> m_model{};
  std::vector<std::string> m_inactiveNodes{};
  bool m_built{false};
};

}  // namespace sp
