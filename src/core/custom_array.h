#pragma once
// What every Custom wrapper is: one scene field `list`, made with a number of empty slots and read
// by index. Self is the wrapper, so its scene description names its own type.
#include <vector>

#include "platform/core/log.h"

namespace sp {

template <class Self, class T>
struct CustomArray {
  std::vector<T> list{};

  CustomArray() = default;
  explicit CustomArray(int size) : list(size > 0 ? size_t(size) : 0) {}

  // Entry `index`; an index the scene data does not cover reads as empty, with an error.
  T operator[](int index) const {
    if (index < 0 || size_t(index) >= list.size()) {
      Log::Error("A list of {} entries has no entry {}; it reads as empty. Check the scene's per-character lists.", list.size(), index);
      return T{};
    }
    return list[size_t(index)];
  }

  // A template so the element type needs to be complete only where a scene reads it.
  template <class F>
  static void DescribeFields(F& f) {
    f.template Field<std::vector<T>>("list", static_cast<std::vector<T> Self::*>(&Self::list));
  }
};

}  // namespace sp
