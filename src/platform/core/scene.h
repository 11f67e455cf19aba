#pragma once
// A loaded scene: a name and its root objects. Reads as missing (through Ref<Scene>) once unloaded.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace sp {

class SceneObject;

class Scene : public Object {
 public:
  explicit Scene(std::string name) : m_name(std::move(name)) {}
  ~Scene() override;

  const std::string& name() const { return m_name; }
  bool isLoaded() const { return m_loaded; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return m_roots; }
  SceneObject* Find(const std::string& path) const;  // "Root/Child"; nullptr when missing

  SceneObject* AddRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> TakeRoot(SceneObject* object);
  void Activate();    // marks it loaded and runs the created / enabled handlers of its objects
  void DestroyAll();  // disabled and destroyed handlers, then the objects are freed

 private:
  std::string m_name;
  bool m_loaded{false};
  std::vector<std::unique_ptr<SceneObject>> m_roots;
};

}  // namespace sp
