#pragma once
// A frame's signature: the bytes of everything it would draw, compared with the last drawn frame's
// to tell whether drawing again would change the picture.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace sp {

template <class T> void AppendToSignature(std::vector<uint64_t>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  uint64_t words[(sizeof(T) + 7) / 8] = {};
  std::memcpy(words, &value, sizeof(T));
  out.insert(out.end(), std::begin(words), std::end(words));
}

}  // namespace sp
