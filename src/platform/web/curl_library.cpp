#include "platform/web/curl_library.h"

#include <mutex>

#include "platform/core/log.h"
#include "platform/core/shared_library.h"

namespace sp {

namespace {

std::mutex g_mutex;
std::string g_soname = CurlLibrary::DefaultSoname();
std::shared_ptr<const CurlLibrary> g_library;
bool g_tried{false};

std::shared_ptr<const CurlLibrary> Load(const std::string& soname) {
  SharedLibrary lib;
  auto t = std::make_shared<CurlLibrary>();
  if (lib.Open(soname)) {
#define SP_BIND(fn) lib.Bind(t->fn, #fn)
    SP_BIND(curl_global_init);
    SP_BIND(curl_easy_init);
    SP_BIND(curl_easy_setopt);
    SP_BIND(curl_easy_getinfo);
    SP_BIND(curl_easy_strerror);
    SP_BIND(curl_easy_cleanup);
    SP_BIND(curl_multi_init);
    SP_BIND(curl_multi_add_handle);
    SP_BIND(curl_multi_remove_handle);
    SP_BIND(curl_multi_perform);
    SP_BIND(curl_multi_poll);
    SP_BIND(curl_multi_info_read);
    SP_BIND(curl_multi_cleanup);
#undef SP_BIND
  }
  std::string error = lib.error();
  if (error.empty() && t->curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "curl_global_init failed";
  if (!error.empty()) {
    Log::Error("libcurl could not be loaded ({}); every web request fails this run. Install libcurl to reach the catalogue.", error);
    return nullptr;
  }
  return t;
}

}  // namespace

std::string CurlLibrary::DefaultSoname() { return SPRAYSHOP_SONAME_CURL; }

std::shared_ptr<const CurlLibrary> CurlLibrary::Get() {
  std::lock_guard lock(g_mutex);
  if (!g_tried) {
    g_library = Load(g_soname);
    g_tried = true;
  }
  return g_library;
}

void CurlLibrary::SetSoname(std::string soname) {
  std::lock_guard lock(g_mutex);
  g_soname = std::move(soname);
  g_library = nullptr;
  g_tried = false;
}

}  // namespace sp
