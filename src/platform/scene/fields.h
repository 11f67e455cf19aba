#pragma once
// Scene-configured fields and callable operations, declared once per class:
//
//   void Level::DescribeFields(Fields<Level>& f) {
//     f.Field("m_missionCompletedUI", &Level::m_missionCompletedUI);
//     f.Field("m_cameraYDistance", &Level::m_cameraYDistance);
//     f.Method("CameraRotationDown", &Level::CameraRotationDown);  // no argument, or one int, float, bool or string
//   }
//
// The same description fills a component from a scene file, copies it in Clone, fills plain
// records from JSON (a struct with its own DescribeFields), names the field in errors, and lets
// scene bindings call the operations by name.
// Values: bool, integers, enums (as integers), floats, strings, Vector2/3/4 and Color ([r,g,b,a] or
// "#RRGGBB[AA]"), Ref<T> to objects and components (a path from the scene root), std::shared_ptr<T>
// to assets (a path under assets/, loaded by T::LoadAsset; a missing or damaged file is logged and reads
// as T::Placeholder()), Binding (see binding.h), vectors of these, and described structs.
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/assets.h"

namespace sp {

class SceneObject;
class Component;

// Maps objects and components of a cloned original to their copies.
struct CloneMap {
  std::unordered_map<const Object*, Object*> map;
  Object* Find(const Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }
};

// Where an instanced shared file sits in the scene: its paths that start at its root object are
// moved to the copy, others are its host's paths (scene_file.h).
struct PathRemap {
  std::string root;                 // the shared file's root object name
  std::string placed;               // the copy's path in the scene
  const PathRemap* outer{nullptr};  // the host's own placement when the host is shared too
  std::string Apply(const std::string& path) const {
    if (path.size() >= root.size() && path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/'))
      return placed + path.substr(root.size());
    return outer ? outer->Apply(path) : path;
  }
};

// Where a value is being read, for errors and for references resolved after the whole file is built.
class FieldReader {
 public:
  using Resolver = std::function<SceneObject*(const std::string& path)>;

  std::string file;
  std::string objectPath;
  std::string component;
  std::string field;
  std::vector<std::string>* errors{nullptr};
  std::vector<std::function<void(const Resolver&)>>* deferred{nullptr};  // null: references are refused
  bool lenient{false};  // data from outside: unknown keys are skipped and null keeps the default
  const PathRemap* remap{nullptr};  // set while reading an instanced file

  std::string ScenePath(const std::string& path) const { return remap ? remap->Apply(path) : path; }

  // "file: object \"A/B\", component Probe, field \"m_x\"" (no object for records read from a file of their own).
  std::string Where() const {
    std::string where = file;
    if (!objectPath.empty()) where += fmt::format(": object \"{}\"", objectPath);
    if (!component.empty()) where += fmt::format(", component {}", component);
    if (!field.empty()) where += fmt::format("{} field \"{}\"", objectPath.empty() ? ":" : ",", field);
    return where;
  }
  bool Error(const std::string& what) const {
    if (errors) errors->push_back(Where() + ": " + what);
    return false;
  }
};

template <class T> class Fields;
struct Binding;

// The argument a binding passes to an operation: none, or one int, float, bool or string.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };  // the index of the alternative in MethodArg

bool ReadBinding(const nlohmann::json& j, Binding& b, FieldReader& r);  // binding.cpp
void CopyBinding(const Binding& src, Binding& dst, const CloneMap& map);

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Type = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Type = T; };
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Type = T; };
template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t N, glm::qualifier Q> struct IsGlmVec<glm::vec<N, float, Q>> : std::true_type {
  static constexpr int size = N;
};
template <class T> concept Described = requires(Fields<T>& f) { T::DescribeFields(f); };
template <class A> constexpr ArgKind ArgKindOf() {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
  else static_assert(sizeof(V) == 0, "a bound operation takes no argument or one int, float, bool or string");
}

bool ParseHexColor(const std::string& text, Color& out);
SceneObject* ResolveObject(const FieldReader::Resolver& resolve, const std::string& path);
template <class T> T* ResolveAs(SceneObject* o);
}  // namespace detail

template <class V> bool ReadValue(const nlohmann::json& j, V& v, FieldReader& r);
template <class V> void CopyValue(const V& src, V& dst, const CloneMap& map);
template <class V> nlohmann::json WriteValue(const V& v);  // fields_describe.h
template <class V> std::string TypeName();                 // fields_describe.h

template <class T>
class Fields {
 public:
  struct Entry {
    std::string name;
    std::function<bool(T&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(const T&, T&, const CloneMap&)> copy;
    std::string type{};                                // as scene authors read it: "float", "array of binding", ...
    std::function<nlohmann::json(const T&)> write{};  // the value as a scene file would write it
  };
  struct MethodEntry {
    std::string name;
    ArgKind arg{ArgKind::None};
    std::function<void(T&, const MethodArg&)> call;  // the argument holds the alternative `arg` names
  };

  template <class V>
  Fields& Field(const char* name, V T::*member) {
    m_entries.push_back({name, [member](T& o, const nlohmann::json& j, FieldReader& r) { return ReadValue(j, o.*member, r); },
                         [member](const T& s, T& d, const CloneMap& m) { CopyValue(s.*member, d.*member, m); },
                         TypeName<V>(), [member](const T& o) { return WriteValue(o.*member); }});
    return *this;
  }

  // An operation scene bindings may call; its result, if any, is dropped.
  template <class R>
  Fields& Method(const char* name, R (T::*method)()) {
    m_methods.push_back({name, ArgKind::None, [method](T& o, const MethodArg&) { (o.*method)(); }});
    return *this;
  }
  template <class R, class A>
  Fields& Method(const char* name, R (T::*method)(A)) {
    using V = std::remove_cvref_t<A>;
    m_methods.push_back({name, detail::ArgKindOf<A>(), [method](T& o, const MethodArg& a) { (o.*method)(std::get<V>(a)); }});
    return *this;
  }

  // A derived class's fields and operations include its base's: f.Inherit<Level>();
  template <class Base>
  Fields& Inherit() {
    Fields<Base> base;
    Base::DescribeFields(base);
    for (auto& e : base.entries()) {
      auto rd = e.read;
      auto cp = e.copy;
      auto wr = e.write;
      m_entries.push_back({e.name, [rd](T& o, const nlohmann::json& j, FieldReader& r) { return rd(static_cast<Base&>(o), j, r); },
                           [cp](const T& s, T& d, const CloneMap& m) { cp(static_cast<const Base&>(s), static_cast<Base&>(d), m); },
                           e.type, [wr](const T& o) { return wr(static_cast<const Base&>(o)); }});
    }
    for (auto& m : base.methods()) {
      auto call = m.call;
      m_methods.push_back({m.name, m.arg, [call](T& o, const MethodArg& a) { call(static_cast<Base&>(o), a); }});
    }
    return *this;
  }

  void Add(Entry e) { m_entries.push_back(std::move(e)); }
  void AddMethod(MethodEntry m) { m_methods.push_back(std::move(m)); }
  const std::vector<Entry>& entries() const { return m_entries; }
  const std::vector<MethodEntry>& methods() const { return m_methods; }
  const Entry* Find(const std::string& name) const {
    for (auto& e : m_entries)
      if (e.name == name) return &e;
    return nullptr;
  }
  // The last declaration wins, so a derived class that declares an inherited name again calls its own.
  const MethodEntry* FindMethod(const std::string& name) const {
    for (auto it = m_methods.rbegin(); it != m_methods.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }

  static const Fields& Of() requires detail::Described<T> {
    static const Fields f = [] {
      Fields d;
      T::DescribeFields(d);
      return d;
    }();
    return f;
  }

 private:
  std::vector<Entry> m_entries;
  std::vector<MethodEntry> m_methods;
};

// Fills a described record from a JSON object; unknown keys are errors (skipped when lenient), missing keys keep their defaults.
template <detail::Described T>
bool ReadRecord(const nlohmann::json& j, T& record, FieldReader& r) {
  if (!j.is_object()) return r.Error("expected an object");
  bool ok = true;
  const std::string outer = r.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    r.field = outer.empty() ? it.key() : outer + "." + it.key();
    const auto* e = Fields<T>::Of().Find(it.key());
    if (e) ok = e->read(record, it.value(), r) && ok;
    else if (!r.lenient) ok = r.Error("unknown field");
  }
  r.field = outer;
  return ok;
}

template <class V>
bool ReadValue(const nlohmann::json& j, V& v, FieldReader& r) {
  using namespace detail;
  if (r.lenient && j.is_null()) return true;
  if constexpr (IsOptional<V>::value) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    typename IsOptional<V>::Type value{};
    if (!ReadValue(j, value, r)) return false;
    v = std::move(value);
    return true;
  } else if constexpr (std::is_same_v<V, bool>) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) v = j.get<long long>() == 1;
    else return r.Error("expected true or false");
    return true;
  } else if constexpr (std::is_enum_v<V>) {
    if (!j.is_number_integer()) return r.Error("expected an integer");
    v = static_cast<V>(j.get<long long>());
    return true;
  } else if constexpr (std::is_integral_v<V>) {
    if (!j.is_number_integer()) return r.Error("expected an integer");
    const long long x = j.get<long long>();
    if (x < (long long)std::numeric_limits<V>::min() || x > (long long)std::numeric_limits<V>::max())
      return r.Error("integer out of range");
    v = static_cast<V>(x);
    return true;
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!j.is_number()) return r.Error("expected a number");
    v = j.get<V>();
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!j.is_string()) return r.Error("expected a string");
    v = j.get<std::string>();
    return true;
  } else if constexpr (IsGlmVec<V>::value) {
    constexpr int n = IsGlmVec<V>::size;
    if constexpr (n == 4) {
      if (j.is_string()) return ParseHexColor(j.get<std::string>(), v) || r.Error("expected a color \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    if (!j.is_array() || int(j.size()) != n) return r.Error(fmt::format("expected an array of {} numbers", n));
    for (int i = 0; i < n; ++i) {
      if (!j[size_t(i)].is_number()) return r.Error(fmt::format("expected an array of {} numbers", n));
      v[i] = j[size_t(i)].get<float>();
    }
    return true;
  } else if constexpr (IsRef<V>::value) {
    using T = typename IsRef<V>::Type;
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return r.Error("expected a path to an object");
    if (!r.deferred) return r.Error("references are not allowed here");
    FieldReader at = r;
    at.errors = r.errors;
    r.deferred->push_back([&v, at, path = r.ScenePath(j.get<std::string>())](const FieldReader::Resolver& resolve) {
      SceneObject* o = ResolveObject(resolve, path);
      if (!o) {
        at.Error(fmt::format("the reference \"{}\" resolves to nothing", path));
        return;
      }
      T* t = ResolveAs<T>(o);
      if (!t) at.Error(fmt::format("the object \"{}\" has no component of the referenced type", path));
      v = t;
    });
    return true;
  } else if constexpr (IsShared<V>::value) {
    using T = typename IsShared<V>::Type;
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return r.Error("expected an asset path");
    const std::string path = j.get<std::string>();
    std::string error;
    if (Assets::Path(path, &error).empty()) return r.Error(error);
    // A missing or damaged file never fails the scene: it is logged once and shows as its placeholder.
    v = Assets::Load<T>(path, r.Where());
    if (!v) v = T::Placeholder();
    return true;
  } else if constexpr (std::is_same_v<V, Binding>) {
    return ReadBinding(j, v, r);
  } else if constexpr (IsVector<V>::value) {
    if (!j.is_array()) return r.Error("expected an array");
    v.clear();
    v.resize(j.size());  // sized first: deferred references keep pointing at their element
    bool ok = true;
    const std::string outer = r.field;
    for (size_t i = 0; i < j.size(); ++i) {
      r.field = fmt::format("{}[{}]", outer, i);
      ok = ReadValue(j[i], v[i], r) && ok;
    }
    r.field = outer;
    return ok;
  } else if constexpr (Described<V>) {
    return ReadRecord(j, v, r);
  } else {
    static_assert(sizeof(V) == 0, "this field type cannot be read from a scene file");
  }
}

template <class V>
void CopyValue(const V& src, V& dst, const CloneMap& map) {
  using namespace detail;
  if constexpr (IsRef<V>::value) {
    using T = typename IsRef<V>::Type;
    T* s = src.get();
    Object* m = s ? map.Find(static_cast<const Object*>(s)) : nullptr;
    dst = m ? static_cast<T*>(m) : s;
  } else if constexpr (std::is_same_v<V, Binding>) {
    CopyBinding(src, dst, map);
  } else if constexpr (IsVector<V>::value) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyValue(src[i], dst[i], map);
  } else if constexpr (Described<V>) {
    for (auto& e : Fields<V>::Of().entries()) e.copy(src, dst, map);
  } else {
    dst = src;
  }
}

}  // namespace sp

#include "platform/scene/fields_resolve.h"
#include "platform/scene/binding.h"
#include "platform/scene/fields_describe.h"
