#pragma once
// Every component type a scene file may name, with its scene-configured fields and operations.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sp {

struct ComponentType {
  std::string name;
  std::function<Component*(SceneObject&)> add;
  std::function<Component*(SceneObject&)> find;  // the object's first component of this type (or derived), or nullptr
  Fields<Component> fields;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class T>
  void Register(const std::string& name) {
    ComponentType t;
    t.name = name;
    t.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    t.find = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    if constexpr (detail::Described<T>) {
      for (auto& e : Fields<T>::Of().entries()) {
        auto rd = e.read;
        auto cp = e.copy;
        auto wr = e.write;
        t.fields.Add({e.name, [rd](Component& c, const nlohmann::json& j, FieldReader& r) { return rd(static_cast<T&>(c), j, r); },
                      [cp](const Component& s, Component& d, const CloneMap& m) { cp(static_cast<const T&>(s), static_cast<T&>(d), m); },
                      e.type, [wr](const Component& c) { return wr(static_cast<const T&>(c)); }});
      }
      for (auto& m : Fields<T>::Of().methods()) {
        auto call = m.call;
        t.fields.AddMethod({m.name, m.arg, [call](Component& c, const MethodArg& a) { call(static_cast<T&>(c), a); }});
      }
    }
    Add(std::type_index(typeid(T)), std::move(t));
  }

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(const Component& component) const;  // by its dynamic type
  // Every type by name, with its fields (name, type, the value a fresh component has) and its
  // operations (name, argument), for scene authors: {"components": [{"name", "fields", "operations"}]}.
  nlohmann::ordered_json Describe() const;

 private:
  void Add(std::type_index type, ComponentType t);
  // Leads to m_types through the type. If one type is registered under two names, both lead to the
  // entry registered last.
  std::unordered_map<std::string, std::type_index> m_byName;
  std::unordered_map<std::type_index, ComponentType> m_types;
};

}  // namespace sp
