#pragma once
// A GET request run in the engine's background by the web client and finished at the frame's web
// completion step, so it never blocks a frame (in deterministic runs it is finished at the next
// frame, waiting for the transfer if need be, never past its deadline). file:// addresses work the same way as http(s).
//
//   auto req = WebRequest::Get(url);
//   co_await req->Wait();
//   if (req->succeeded()) Use(req->text());
//
// Destroying the request cancels its transfer, so a task that ends (its object hidden or
// destroyed) releases its request with it. Failures are logged once, with the address and why.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/task.h"

namespace sp {

class CurlClient;
class Texture;

enum class WebRequestKind { Text, Texture, File };

struct WebLimits {
  std::int64_t maxBytes{0};    // 0: the kind's cap (text 1 MiB, texture 4 MiB, file 64 MiB)
  double connectSeconds{10};   // to reach the server
  double stallSeconds{15};     // no body bytes for this long fails the request
  double deadlineSeconds{0};   // the whole request; 0: the kind's (text 20 s, texture 60 s, file 600 s)
  // An average speed under slowBytesPerSecond for slowSeconds fails the request: a server that
  // trickles never holds a download (or a fixed-step frame) for long.
  std::int64_t slowBytesPerSecond{16 * 1024};
  double slowSeconds{30};
  int maxImageSide{0};  // texture requests: a header claiming more is refused undecoded; 0: Texture::kMaxSize
};

class WebRequest {
 public:
  static constexpr std::int64_t kTextCap = std::int64_t(1) << 20;
  static constexpr std::int64_t kTextureCap = std::int64_t(4) << 20;
  static constexpr std::int64_t kFileCap = std::int64_t(64) << 20;
  static constexpr int kMaxRedirects = 5;  // and only to http or https; from https only to https
  static constexpr double kTextDeadline = 20;
  static constexpr double kTextureDeadline = 60;
  static constexpr double kFileDeadline = 600;

  // Each starts at once. A file request streams the body into a temporary file beside `path` and
  // renames it over `path` only when the whole body arrived; a failure leaves `path` as it was.
  // A texture request is decoded off the frame thread; with a `savePath`, its body is also saved
  // there (replaced whole) once it decodes, before the request is done.
  static std::unique_ptr<WebRequest> Get(std::string url, WebLimits limits = {});
  static std::unique_ptr<WebRequest> GetTexture(std::string url, WebLimits limits = {}, std::string savePath = {});
  static std::unique_ptr<WebRequest> GetFile(std::string url, std::string path, WebLimits limits = {});

  // The file:// address of a local path (made absolute, each byte that is not plain escaped).
  static std::string FileAddress(const std::string& path);

  ~WebRequest();  // cancels a transfer that is still running
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  Task Wait() const;  // resumes the awaiting task once the request is done
  bool isDone() const { return m_done; }
  bool succeeded() const { return m_done && m_error.empty(); }
  const std::string& error() const { return m_error; }  // empty on success
  long responseCode() const { return m_responseCode; }  // HTTP status; 0 for file://
  const std::string& url() const { return m_url; }
  const std::string& path() const { return m_path; }    // of a file request; a texture request's save path
  WebRequestKind kind() const { return m_kind; }
  std::int64_t maxBytes() const;
  double deadlineSeconds() const;
  int maxImageSide() const;
  const WebLimits& limits() const { return m_limits; }

  const std::string& text() const { return m_text; }                   // the body of a text request
  const std::shared_ptr<Texture>& texture() const { return m_texture; }  // the decoded image of a texture request

 private:
  friend class CurlClient;
  WebRequest(WebRequestKind kind, std::string url, std::string path, WebLimits limits);
  static std::unique_ptr<WebRequest> Start(std::unique_ptr<WebRequest> request);
  void Finish(std::string error);  // logs a failure

  WebRequestKind m_kind{WebRequestKind::Text};
  std::string m_url{};
  std::string m_path{};
  WebLimits m_limits{};
  CurlClient* m_client{nullptr};  // while the transfer runs
  bool m_done{false};
  std::string m_error{};
  long m_responseCode{0};
  std::string m_text{};
  std::shared_ptr<Texture> m_texture{};
};

}  // namespace sp
