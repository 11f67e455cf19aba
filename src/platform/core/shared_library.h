#pragma once
// A library opened by its file name at run time instead of linked: the process starts without it,
// and a machine that lacks it loses only the feature that needs it.
#include <string>

namespace sp {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool Open(const std::string& soname);  // false, with error(), when the loader cannot find or load it
  // Points fn at the library's function `name`; a missing one is kept in error() and leaves fn null.
  template <class F>
  void Bind(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(Find(name));
  }
  bool ok() const { return m_handle && m_error.empty(); }
  const std::string& error() const { return m_error; }  // the first failure, as the loader words it

 private:
  void* Find(const char* name);

  void* m_handle{nullptr};  // never closed: libraries with threads or exit handlers do not survive dlclose
  std::string m_error{};
};

}  // namespace sp
