#pragma once
// The engine's web client: runs every WebRequest on libcurl's multi interface and finishes them at
// one step of the frame, the web completion step, so results reach the game on the frame thread and
// never block a frame. In deterministic runs (Time::deterministic) that step waits for every
// transfer started before it, so each request completes at the frame after it was made (or at its
// deadline; a quit signal ends the wait at once).
// TLS is verified; redirects go to http or https only (from https, https only), at most
// WebRequest::kMaxRedirects.
// libcurl is not linked: it is opened beside start-up when the client is made (CurlLibrary), and
// without it every request fails with "libcurl is not available".
#include <memory>

#include "platform/core/engine.h"

namespace sp {

class WebRequest;
class WebWorker;

class CurlClient : public EngineSystem {
 public:
  CurlClient();
  ~CurlClient() override;  // requests still running fail ("the engine shut down")

  void OnWebCompletions() override;  // moves transfers on, finishes those that ended
  WebWorker& worker();  // its thread for decodes and cache files (WebCache)
  int activeCount() const;  // requests running: transfers, and textures being decoded
  // Requests started from now on trust only the certificates in this PEM file, not the system's:
  // for tests against a server of their own.
  void TrustOnly(std::string pemFile);

 private:
  friend class WebRequest;
  void Start(WebRequest& request);
  void Cancel(WebRequest& request);  // from the request's destructor

  struct Impl;
  std::unique_ptr<Impl> m_impl{};
};

}  // namespace sp
