#pragma once
// Base of everything the scene owns, and Ref<T>: a non-owning reference that reads as
// missing once its object is destroyed, never as a dangling pointer.
#include <cstddef>
#include <memory>

namespace sp {

class Object {
 public:
  struct Life {
    Object* object{nullptr};
  };

  Object() : m_life(std::make_shared<Life>(Life{this})) {}
  virtual ~Object() { m_life->object = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Life>& life() const { return m_life; }

 private:
  std::shared_ptr<Life> m_life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_life(object ? static_cast<const Object*>(object)->life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return m_life && m_life->object ? static_cast<T*>(m_life->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  std::shared_ptr<Object::Life> m_life;
};

}  // namespace sp
