/*
 * Names field types and turns default values into JSON for a component listing. TypeName and
 * WriteValue each pick a branch at compile time and call themselves for what an optional or array
 * holds, so nested types need no code of their own. Described records go through their field
 * table, whose entries write the values. A type that no branch covers stops the build with a
 * static_assert.
 */
#pragma once
// Field types and values as a scene author reads them, for `sprayshop --list-components`.
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace sp::detail {

// "sp::UILevelEnd" reads as "UILevelEnd".
inline std::string ShortTypeName(const std::type_info& type) {
  // The demangler allocates its result with malloc, so the text is copied into a std::string
  // before it is freed. When demangling fails the raw name is used, and freeing the null pointer
  // does nothing.
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Erases each occurrence, so a prefix inside template arguments goes too.
  for (size_t at; (at = name.find("sp::")) != std::string::npos;) name.erase(at, 4);
  return name;
}

}  // namespace sp::detail

namespace sp {

// The order of the tests matters: bool is also an integral type, so it must be matched before the
// "int" branch. An optional float reads as "float or null".
template <class V>
std::string TypeName() {
  using namespace detail;
  if constexpr (IsOptional<V>::value) return TypeName<typename IsOptional<V>::Type>() + " or null";
  else if constexpr (std::is_same_v<V, bool>) return "bool";
  else if constexpr (std::is_enum_v<V>) return "int (" + ShortTypeName(typeid(V)) + ")";
  else if constexpr (std::is_integral_v<V>) return "int";
  else if constexpr (std::is_floating_point_v<V>) return "float";
  else if constexpr (std::is_same_v<V, std::string>) return "string";
  else if constexpr (IsGlmVec<V>::value) {
    // Three components give "vector3".
    constexpr int n = IsGlmVec<V>::size;
    return n == 4 ? "color or vector4" : fmt::format("vector{}", n);
  } else if constexpr (IsRef<V>::value) return "path to " + ShortTypeName(typeid(typename IsRef<V>::Type));
  else if constexpr (IsShared<V>::value) return "asset " + ShortTypeName(typeid(typename IsShared<V>::Type));
  else if constexpr (std::is_same_v<V, Binding>) return "binding";
  else if constexpr (IsVector<V>::value) return "array of " + TypeName<typename IsVector<V>::Type>();
  else if constexpr (Described<V>) return "record " + ShortTypeName(typeid(V));
  else static_assert(sizeof(V) == 0, "this field type has no scene name");
}

template <class V>
nlohmann::json WriteValue(const V& v) {
  using namespace detail;
  // Both arms must have one type, hence the explicit json around nullptr.
  if constexpr (IsOptional<V>::value) return v ? WriteValue(*v) : nlohmann::json(nullptr);
  else if constexpr (std::is_enum_v<V>) return static_cast<long long>(v);
  // A float reads as it would be written (0.78, not 0.7799999713897705).
  else if constexpr (std::is_same_v<V, float>) return std::stod(fmt::format("{}", v));
  else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) return v;
  else if constexpr (IsGlmVec<V>::value) {
    nlohmann::json a = nlohmann::json::array();
    // Going through WriteValue gives float components the same short form as a lone float.
    for (int i = 0; i < IsGlmVec<V>::size; ++i) a.push_back(WriteValue(v[i]));
    return a;
  }
  // A fresh component refers to nothing yet; one its constructor fills shows that it is built in.
  else if constexpr (IsRef<V>::value || IsShared<V>::value) return v ? nlohmann::json("(built in)") : nlohmann::json(nullptr);
  else if constexpr (std::is_same_v<V, Binding>) return v.text.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.text);
  else if constexpr (IsVector<V>::value) {
    // Starting from array() makes an empty list write as [] and not as null.
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (Described<V>) {
    nlohmann::json o = nlohmann::json::object();
    for (auto& e : Fields<V>::Of().entries()) o[e.name] = e.write(v);
    return o;
  } else static_assert(sizeof(V) == 0, "this field type cannot be written");
}

}  // namespace sp
