/*
 * Holds the component types in two tables, name to type and type to description, so a lookup by
 * name goes through both and a lookup by component needs just the second. Describe creates one
 * throwaway component per type to read the default values from.
 */
#include "platform/scene/component_registry.h"

#include <algorithm>

#include "platform/core/check.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace sp {

// Built on first use, so registration during static initialization finds it ready. The tables have
// no lock of their own.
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
  // The name is stored before `t` is moved from. Filling both tables here is what lets Find use
  // at() without a check.
  m_byName.emplace(t.name, type);
  m_types.insert_or_assign(type, std::move(t));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : &m_types.at(it->second);
}

const ComponentType* ComponentRegistry::Find(const Component& component) const {
  // Matches the exact dynamic type: an unregistered class derived from a registered one gives
  // nullptr.
  auto it = m_types.find(std::type_index(typeid(component)));
  return it == m_types.end() ? nullptr : &it->second;
}

namespace {
// nullptr stands for no argument, which Describe writes as JSON null.
const char* ArgName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return nullptr;
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
  }
  return nullptr;
}
}  // namespace

nlohmann::ordered_json ComponentRegistry::Describe() const {
  std::vector<const ComponentType*> types;
  for (auto& [type, t] : m_types) types.push_back(&t);
  // Hash map order is unspecified; sorting by name keeps the output stable.
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
  // The defaults are read off a fresh component on an object nobody sees, as a scene build makes it.
  Scene unseen("");
  using Json = nlohmann::ordered_json;
  Json list = Json::array();
  for (const ComponentType* t : types) {
    Component* fresh = t->add(*SceneObject::CreateDetached(t->name, unseen));
    Json fields = Json::array();
    fields.push_back({{"name", "enabled"}, {"type", "bool"}, {"default", true}});
    // Goes through text to turn the plain json value into an ordered_json one.
    for (auto& f : t->fields.entries()) fields.push_back({{"name", f.name}, {"type", f.type}, {"default", Json::parse(f.write(*fresh).dump())}});
    Json operations = Json::array();
    for (auto& m : t->fields.methods()) {
      const char* arg = ArgName(m.arg);
      operations.push_back({{"name", m.name}, {"argument", arg ? Json(arg) : Json(nullptr)}});
    }
    list.push_back({{"name", t->name}, {"fields", std::move(fields)}, {"operations", std::move(operations)}});
  }
  // Only after the loop, since f.write reads from the live components.
  unseen.DestroyAll();
  return {{"components", std::move(list)}};
}

}  // namespace sp
