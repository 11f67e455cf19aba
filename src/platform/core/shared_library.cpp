/*
 * Loads a library with dlopen and looks up its functions, keeping the loader's message when a step
 * fails.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace sp {

bool SharedLibrary::Open(const std::string& soname) {
  m_handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = dlerror();
    m_error = why ? why : soname + ": cannot be loaded";
  }
  return m_handle != nullptr;
}

void* SharedLibrary::Find(const char* name) {
  if (!m_handle) return nullptr;
  // Clears any older error, so the dlerror below speaks of this lookup.
  dlerror();
  void* fn = dlsym(m_handle, name);
  if (!fn && m_error.empty()) {
    const char* why = dlerror();
    m_error = why ? why : std::string(name) + ": not found";
  }
  return fn;
}

}  // namespace sp
