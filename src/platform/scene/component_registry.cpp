#include "platform/scene/component_registry.h"

#include "platform/core/check.h"

namespace sp {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::Add(std::type_index type, ComponentType t) {
  // The same type under the same name again is harmless (areas register themselves); a name
  // taken by another type is a mistake.
  if (auto it = m_byName.find(t.name); it != m_byName.end()) {
    SP_CHECK(it->second == type, , "Two component types are registered as \"{}\"; the first one keeps the name.", t.name);
    return;
  }
  m_byName.emplace(t.name, type);
  m_types.insert_or_assign(type, std::move(t));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &m_types.at(it->second);
}

const ComponentType* ComponentRegistry::Find(const Component& component) const {
  auto it = m_types.find(std::type_index(typeid(component)));
  return it == m_types.end() ? nullptr : &it->second;
}

}  // namespace sp
