#pragma once
// A web server on 127.0.0.1 (a free port) for tests of downloads: fixed bodies by path, and
// misbehaving answers (stall, close mid-body, redirect, oversize, garbage). Runs on its own thread
// until destroyed; every wait inside it is bounded.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace sp::test {

enum class Misbehave {
  None,
  Stall,            // headers, then nothing for up to 3 s, then the connection closes
  CloseMidBody,     // announces the whole length, sends half, closes
  Chunked,          // no length announced; the body in chunks
  Trickle,          // announces the whole length, then one byte every 200 ms
  Silent,           // takes the request and never answers (until the server goes)
};

struct Route {
  std::string body{};
  int status{200};
  Misbehave how{Misbehave::None};
  std::string redirectTo{};       // a 302 to this address
  std::int64_t generatedSize{0};  // instead of body: this many bytes of "a", made on the fly
};

class LoopbackServer {
 public:
  explicit LoopbackServer(bool tls = false);  // tls: https with a fresh self-signed certificate
  ~LoopbackServer();
  bool ok() const { return m_port > 0; }
  int port() const { return m_port; }
  std::string base() const;  // "http://127.0.0.1:PORT" (or https)
  const std::string& certificatePem() const { return m_certificatePem; }  // of a tls server

  void Set(const std::string& path, Route route);  // replaces what path answers; other paths get 404
  void SetFile(const std::string& path, const std::string& body) { Set(path, Route{body}); }
  std::vector<std::string> requests() const;       // paths asked for, in order
  int Count(const std::string& path) const;

 private:
  void Answer(const std::string& path, void* response);
  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  int m_port{0};
  bool m_tls{false};
  std::string m_certificatePem{};
  mutable std::mutex m_mutex;
  std::map<std::string, Route> m_routes;
  std::vector<std::string> m_requests;
  // Set when the server goes; a stalled answer waits on it instead of its full time.
  struct Stopping {
    void Stop() {
      {
        std::lock_guard lock(mutex);
        stopped = true;
      }
      changed.notify_all();
    }
    template <class Duration>
    bool WaitFor(Duration most) {  // true once the server is going
      std::unique_lock lock(mutex);
      return changed.wait_for(lock, most, [&] { return stopped; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped{false};
  };
  std::shared_ptr<Stopping> m_stopping{std::make_shared<Stopping>()};
};

}  // namespace sp::test
