/*
 * Opens libcurl at run time and hands out a shared table of its functions. Library() holds the one
 * loader that Get and SetSoname both go through; it calls Load, which binds each function by name,
 * runs libcurl's global init and returns either a usable table or nullptr.
 */
#include "platform/web/curl_library.h"

#include "platform/core/log.h"
#include "platform/core/shared_library.h"

namespace sp {

namespace {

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
  // The error test comes first because after a failed open the table's pointers are still null,
  // and calling through one would crash.
  if (error.empty() && t->curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) error = "curl_global_init failed";
  if (!error.empty()) {
    Log::Error("libcurl could not be loaded ({}); every web request fails this run. Install libcurl to reach the catalogue.", error);
    return nullptr;
  }
  return t;
}

}  // namespace

std::string CurlLibrary::DefaultSoname() { return SPRAYSHOP_SONAME_CURL; }

namespace {
LoadedOnce<CurlLibrary, std::string>& Library() {
  // Built on the first call, which C++ makes thread-safe for a local static.
  static LoadedOnce<CurlLibrary, std::string> library(CurlLibrary::DefaultSoname(), Load);
  return library;
}
}  // namespace

std::shared_ptr<const CurlLibrary> CurlLibrary::Get() { return Library().Get(); }

void CurlLibrary::SetSoname(std::string soname) { Library().Rename(std::move(soname)); }

}  // namespace sp
