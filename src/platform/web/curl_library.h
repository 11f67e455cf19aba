#pragma once
// The libcurl functions the web client calls, opened on first use rather than linked: libcurl and
// the TLS, HTTP/2 and directory libraries it needs stay out of start-up, and without them only web
// requests fail.
#include <memory>
#include <string>

// Calls go through the table below; the type-checking macros would rename its members.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace sp {

struct CurlLibrary {
  // Loads and initialises libcurl once and keeps the table; nullptr, after one logged line, when it
  // cannot be loaded. Safe from any thread.
  static std::shared_ptr<const CurlLibrary> Get();
  // The file to open from now on, replacing the table: tests name one that does not exist.
  // DefaultSoname() is the build's own.
  static void SetSoname(std::string soname);
  static std::string DefaultSoname();

  decltype(&::curl_global_init) curl_global_init{};
  decltype(&::curl_easy_init) curl_easy_init{};
  decltype(&::curl_easy_setopt) curl_easy_setopt{};
  decltype(&::curl_easy_getinfo) curl_easy_getinfo{};
  decltype(&::curl_easy_strerror) curl_easy_strerror{};
  decltype(&::curl_easy_cleanup) curl_easy_cleanup{};
  decltype(&::curl_multi_init) curl_multi_init{};
  decltype(&::curl_multi_add_handle) curl_multi_add_handle{};
  decltype(&::curl_multi_remove_handle) curl_multi_remove_handle{};
  decltype(&::curl_multi_perform) curl_multi_perform{};
  decltype(&::curl_multi_poll) curl_multi_poll{};
  decltype(&::curl_multi_info_read) curl_multi_info_read{};
  decltype(&::curl_multi_cleanup) curl_multi_cleanup{};
};

}  // namespace sp
