/*
 * Turns the JSON form of a scene call into a callable binding, copies it for clones and runs it.
 * ReadBinding checks the keys, component type, operation and argument at once, but only queues the
 * target lookup on the reader's deferred list, because the target may not be built yet. Until that
 * list has run, a binding has its call and text but no target.
 */
#include "platform/scene/binding.h"

#include <limits>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"

namespace sp {

// A binding without a call takes the warning branch as well, so an empty std::function is never
// invoked.
void Binding::Invoke() const {
  if (Component* c = target.get(); c && call) call(*c);
  else Log::Warning("The binding {} was not called: its target is gone.", text);
}

void Invoke(const std::vector<Binding>& bindings) {
  // Changes a call makes to the list count from the next Invoke; this round runs the list as it
  // stood.
  const std::vector<Binding> calls = bindings;
  for (const Binding& b : calls) b.Invoke();
}

namespace {

const char* Expected(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no \"arg\"";
    case ArgKind::Int: return "an int as \"arg\"";
    case ArgKind::Float: return "a float as \"arg\"";
    case ArgKind::Bool: return "true or false as \"arg\"";
    case ArgKind::String: return "a string as \"arg\"";
  }
  return "";
}

// False means the JSON does not fit and leaves `out` alone. An operation without argument needs
// the key to be absent, so even "arg": null is refused. On success `out` holds the alternative
// `kind` names, which the std::get in Fields::Method relies on.
bool ReadArg(const nlohmann::json* j, ArgKind kind, MethodArg& out) {
  if (kind == ArgKind::None) return !j;
  if (!j) return false;
  switch (kind) {
    case ArgKind::Int:
      if (!j->is_number_integer()) return false;
      // Compared as long long before narrowing, so 3000000000 is refused instead of wrapping.
      if (j->get<long long>() < std::numeric_limits<int>::min() || j->get<long long>() > std::numeric_limits<int>::max()) return false;
      out = int(j->get<long long>());
      return true;
    case ArgKind::Float:
      // Whole numbers pass too: 1 is read as 1.0f, while an int operation refuses 1.0.
      if (!j->is_number()) return false;
      out = j->get<float>();
      return true;
    case ArgKind::Bool:
      if (!j->is_boolean()) return false;
      out = j->get<bool>();
      return true;
    case ArgKind::String:
      if (!j->is_string()) return false;
      out = j->get<std::string>();
      return true;
    case ArgKind::None: break;
  }
  return false;
}

}  // namespace

bool ReadBinding(const nlohmann::json& j, Binding& b, FieldReader& r) {
  static constexpr const char* kShape = "expected a binding {\"target\": \"Object/Path\", \"call\": \"Type.Method\", \"arg\": value}";
  if (!j.is_object()) return r.Error(kShape);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
      return r.Error(fmt::format("unknown binding key \"{}\"; {}", it.key(), kShape));
  if (!j.contains("target") || !j["target"].is_string()) return r.Error(fmt::format("the binding has no \"target\" path; {}", kShape));
  if (!j.contains("call") || !j["call"].is_string()) return r.Error(fmt::format("the binding has no \"call\"; {}", kShape));
  const std::string call = j["call"].get<std::string>();
  const size_t dot = call.find('.');
  // Exactly one dot with text on both sides: "UITitle.ChooseLevel" passes; ".X", "X." and "A.B.C"
  // do not.
  if (dot == std::string::npos || dot == 0 || dot + 1 == call.size() || call.find('.', dot + 1) != std::string::npos)
    return r.Error(fmt::format("the call \"{}\" is not written \"Type.Method\"", call));
  const std::string typeName = call.substr(0, dot), methodName = call.substr(dot + 1);
  const ComponentType* type = ComponentRegistry::instance().Find(typeName);
  if (!type) return r.Error(fmt::format("the call \"{}\" names the unknown type \"{}\"", call, typeName));
  const auto* method = type->fields.FindMethod(methodName);
  if (!method) return r.Error(fmt::format("the call \"{}\": {} has no operation \"{}\"", call, typeName, methodName));
  const nlohmann::json* argJson = j.contains("arg") ? &j["arg"] : nullptr;
  MethodArg arg;
  if (!ReadArg(argJson, method->arg, arg))
    return r.Error(fmt::format("the call \"{}\" takes {}{}", call, Expected(method->arg),
                               argJson ? fmt::format(", not {}", argJson->dump()) : std::string()));
  // `b` is untouched up to here, so a refused binding keeps its earlier state.
  if (!r.deferred) return r.Error("bindings are not allowed here");

  b.text = fmt::format("{}({})", call, argJson ? argJson->dump() : std::string());
  b.call = [fn = method->call, arg](Component& c) { fn(c, arg); };
  b.target = nullptr;
  // A copy, because `r.field` moves on to other fields before the lookup runs and its errors must
  // still name this one.
  FieldReader at = r;
  // Holds `b` by reference, so the binding must stay at its address until the deferred list has
  // run.
  r.deferred->push_back([&b, at, type, path = r.ScenePath(j["target"].get<std::string>())](const FieldReader::Resolver& resolve) {
    SceneObject* o = detail::ResolveObject(resolve, path);
    if (!o) {
      at.Error(fmt::format("the binding target \"{}\" resolves to nothing", path));
      return;
    }
    Component* c = type->find(*o);
    if (!c) at.Error(fmt::format("the binding target \"{}\" has no {} component", path, type->name));
    b.target = c;
  });
  return true;
}

// A target found in the map becomes its copy; one outside the copied tree stays shared with the
// original. The map must therefore be complete before bindings are copied.
void CopyBinding(const Binding& src, Binding& dst, const CloneMap& map) {
  dst.call = src.call;
  dst.text = src.text;
  Component* s = src.target.get();
  Object* m = s ? map.Find(s) : nullptr;
  dst.target = m ? static_cast<Component*>(m) : s;
}

}  // namespace sp
