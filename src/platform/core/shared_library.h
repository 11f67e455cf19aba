#pragma once
// A library opened by its file name at run time instead of linked: the process starts without it,
// and a machine that lacks it loses only the feature that needs it.
#include <memory>
#include <mutex>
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

// A table of a library's functions, loaded at its first use and kept (nullptr when it cannot be
// loaded). Tests may name other files, and the next use loads again. Safe from any thread.
template <class Table, class Names>
class LoadedOnce {
 public:
  using Loader = std::shared_ptr<const Table> (*)(const Names&);
  LoadedOnce(Names names, Loader load) : m_names(std::move(names)), m_load(load) {}

  std::shared_ptr<const Table> Get() {
    std::lock_guard lock(m_mutex);
    if (!m_tried) {
      m_table = m_load(m_names);
      m_tried = true;
    }
    return m_table;
  }

  void Rename(Names names) {
    std::lock_guard lock(m_mutex);
    m_names = std::move(names);
    m_table = nullptr;
    m_tried = false;
  }

 private:
  std::mutex m_mutex;
  Names m_names;
  Loader m_load;
  std::shared_ptr<const Table> m_table;
  bool m_tried{false};
};

}  // namespace sp
