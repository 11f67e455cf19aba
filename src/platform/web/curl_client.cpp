#include "platform/web/curl_client.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/quit_signal.h"
#include "platform/core/time.h"
#include "platform/render/texture.h"
#include "platform/web/curl_library.h"
#include "platform/web/web_worker.h"
#include "platform/web/web_request.h"

namespace sp {

namespace {
using SteadyClock = std::chrono::steady_clock;
constexpr double kMaxQuietStepSeconds = 0.25;  // the most one drive step adds to a transfer's quiet time

// State of one transfer. Curl holds raw pointers to it and to its errorText, so it lives behind a
// unique_ptr and keeps its address while the `transfers` vector changes.
struct Transfer {
  WebRequest* request{nullptr};
  CURL* easy{nullptr};
  std::string body{};  // text and texture requests
  std::FILE* file{nullptr};
  std::string tempPath{};
  std::int64_t received{0};
  std::int64_t cap{0};
  bool overCap{false};
  bool writeFailed{false};
  // Quiet time counts only while the client is listening: a long frame (a shader compile, a
  // scene load) must not read as a silent server.
  bool gotBytes{false};
  double quietSeconds{0};
  // The default value means not driven yet; the first step then adds no quiet time.
  SteadyClock::time_point lastDriven{};
  char errorText[CURL_ERROR_SIZE]{};
};

// Sockets close on exec, so a browser the game starts holds none of its connections.
curl_socket_t OpenSocket(void*, curlsocktype, curl_sockaddr* address) {
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Curl's write callback, run inside curl_multi_perform. Returning 0 for a chunk makes curl end the
// transfer with a general write error, so the flags set here carry the real cause to
// TransferError.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Counts the bytes that really arrive, so the cap holds even when no length was announced. With
  // a cap of 1000 and 900 received, a chunk of 100 is kept and one of 101 aborts.
  if (t->received + std::int64_t(n) > t->cap) {
    t->overCap = true;
    return 0;  // aborts the transfer
  }
  t->received += std::int64_t(n);
  t->gotBytes = true;
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->body.append(data, n);
  }
  return n;
}

// Once a request starts on https it stays there: a redirect must not drop the encryption.
const char* RedirectProtocols(const std::string& url) {
  return url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0 ? "https" : "http,https";
}

// Why a finished transfer failed, or "" when its body is complete.
std::string TransferError(const CurlLibrary& curl, Transfer& t, CURLcode rc, long code) {
  if (t.overCap) return fmt::format("the body is larger than the {} byte cap", t.cap);
  if (rc == CURLE_FILESIZE_EXCEEDED) return fmt::format("the server announced a body larger than the {} byte cap", t.cap);
  if (t.writeFailed) return fmt::format("the file {} could not be written", t.tempPath);
  if (rc == CURLE_OPERATION_TIMEDOUT && t.errorText[0] && std::strstr(t.errorText, "too slow"))
    return fmt::format("slower than {} bytes a second for {:.0f} s", t.request->limits().slowBytesPerSecond, t.request->limits().slowSeconds);
  if (rc == CURLE_OPERATION_TIMEDOUT && t.errorText[0] && std::strstr(t.errorText, "Operation timed out"))
    return fmt::format("not done within its {:.0f} s deadline", t.request->deadlineSeconds());
  if (rc != CURLE_OK) {
    std::string why = curl.curl_easy_strerror(rc);
    if (t.errorText[0]) why += fmt::format(" ({})", t.errorText);
    return why;
  }
  if (code != 0 && (code < 200 || code > 299)) return fmt::format("the server answered HTTP {}", code);
  return {};
}
}  // namespace

struct CurlClient::Impl {
  std::shared_ptr<const CurlLibrary> curl{};  // null until the first request, and without libcurl
  CURLM* multi{nullptr};
  std::thread preload{};
  std::vector<std::unique_ptr<Transfer>> transfers{};
  // Texture requests whose body arrived and is being decoded off the frame thread.
  struct Decoding {
    std::uint64_t id{0};
    // Not owned. The request's destructor calls Cancel, which removes this entry before the
    // pointer can dangle.
    WebRequest* request{nullptr};
  };
  std::vector<Decoding> decoding{};
  std::uint64_t nextDecodeId{1};
  WebWorker worker{};
  std::string trustedPem{};

  Transfer* Find(const WebRequest& r) {
    for (auto& t : transfers)
      if (t->request == &r) return t.get();
    return nullptr;
  }

  // Detaches the transfer from curl, closes and removes a temporary file that was not kept.
  void Release(Transfer* t) {
    if (t->easy) {
      curl->curl_multi_remove_handle(multi, t->easy);
      curl->curl_easy_cleanup(t->easy);
      t->easy = nullptr;
    }
    if (t->file) {
      std::fclose(t->file);
      t->file = nullptr;
      std::remove(t->tempPath.c_str());
    }
    std::erase_if(transfers, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
  }

  void Complete(Transfer* t, CURLcode rc) {
    long code = 0;
    curl->curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
    WebRequest& r = *t->request;
    r.m_responseCode = code;
    std::string error = TransferError(*curl, *t, rc, code);
    if (error.empty() && r.m_kind == WebRequestKind::Text) r.m_text = std::move(t->body);
    if (error.empty() && r.m_kind == WebRequestKind::Texture) {
      // Finished once decoded (FinishDecoded), so a burst of icons never decodes on one frame.
      const std::uint64_t id = nextDecodeId++;
      decoding.push_back({id, &r});
      worker.Decode(id, std::move(t->body), r.m_path, r.maxImageSide());
      Release(t);
      return;
    }
    if (r.m_kind == WebRequestKind::File && t->file) {
      const bool closed = std::fclose(t->file) == 0;
      t->file = nullptr;
      if (error.empty() && !closed) error = fmt::format("the file {} could not be written", t->tempPath);
      if (error.empty() && std::rename(t->tempPath.c_str(), r.m_path.c_str()) != 0)
        error = fmt::format("the file {} could not be renamed to {}: {}", t->tempPath, r.m_path, std::strerror(errno));
      if (!error.empty()) std::remove(t->tempPath.c_str());
    }
    Release(t);
    r.Finish(std::move(error));
  }

  // Makes the texture of one decoded request and finishes it; false when none is decoded yet.
  bool FinishDecoded() {
    WebWorker::Result done;
    if (!worker.TakeDone(done)) return false;
    auto it = std::find_if(decoding.begin(), decoding.end(), [&](const Decoding& d) { return d.id == done.id; });
    // The result of a request that is no longer listed is dropped. It still returns true, so a
    // caller draining the results goes on to the next one.
    if (it == decoding.end()) return true;
    WebRequest& r = *it->request;
    decoding.erase(it);
    if (done.error.empty()) r.m_texture = Texture::FromImage(done.image);
    r.Finish(std::move(done.error));
    return true;
  }

  bool Ready();  // libcurl is loaded and the multi handle made

  void Fail(Transfer* t, std::string why) {
    // Fetched first because Release destroys the transfer that holds the pointer.
    WebRequest& r = *t->request;
    Release(t);
    r.Finish(std::move(why));
  }
};

namespace {
// libcurl makes its wake-up socket pair without the close-on-exec flag; mark whatever the init opened.
CURLM* CloseOnExecMulti(const CurlLibrary& curl) {
  // By what each descriptor points at: the listing's own descriptor is among those listed.
  auto listing = [] {
    std::vector<std::pair<int, std::string>> fds;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec))
      fds.emplace_back(std::atoi(e.path().filename().c_str()), std::filesystem::read_symlink(e.path(), ec).string());
    return fds;
  };
  const auto before = listing();
  CURLM* multi = curl.curl_multi_init();
  for (const auto& fd : listing()) {
    if (std::find(before.begin(), before.end(), fd) != before.end()) continue;
    if (const int flags = ::fcntl(fd.first, F_GETFD); flags >= 0) ::fcntl(fd.first, F_SETFD, flags | FD_CLOEXEC);
  }
  return multi;
}
}  // namespace

bool CurlClient::Impl::Ready() {
  if (multi) return true;
  if (preload.joinable()) preload.join();
  curl = CurlLibrary::Get();
  if (curl) multi = CloseOnExecMulti(*curl);
  return multi != nullptr;
}

// libcurl loads beside the frame thread's own start-up, so the first request, made early, does not
// wait for it.
CurlClient::CurlClient() : m_impl(std::make_unique<Impl>()) {
  m_impl->preload = std::thread([] { CurlLibrary::Get(); });
}

CurlClient::~CurlClient() {
  while (!m_impl->transfers.empty()) m_impl->Fail(m_impl->transfers.back().get(), "the engine shut down");
  for (auto& d : std::exchange(m_impl->decoding, {})) {
    m_impl->worker.Cancel(d.id);
    d.request->Finish("the engine shut down");
  }
  if (m_impl->multi) m_impl->curl->curl_multi_cleanup(m_impl->multi);
  if (m_impl->preload.joinable()) m_impl->preload.join();
}

WebWorker& CurlClient::worker() { return m_impl->worker; }

void CurlClient::TrustOnly(std::string pemFile) { m_impl->trustedPem = std::move(pemFile); }

int CurlClient::activeCount() const { return int(m_impl->transfers.size() + m_impl->decoding.size()); }

void CurlClient::Start(WebRequest& r) {
  if (!m_impl->Ready()) {
    r.Finish("libcurl is not available");
    return;
  }
  const CurlLibrary& curl = *m_impl->curl;
  auto t = std::make_unique<Transfer>();
  t->request = &r;
  t->cap = r.maxBytes();
  if (r.m_kind == WebRequestKind::File) {
    t->tempPath = r.m_path + ".download";
    t->file = std::fopen(t->tempPath.c_str(), "wbe");
    if (!t->file) {
      r.Finish(fmt::format("the file {} could not be created: {}", t->tempPath, std::strerror(errno)));
      return;
    }
  }
  CURL* e = curl.curl_easy_init();
  if (!e) {
    if (t->file) std::fclose(t->file), std::remove(t->tempPath.c_str());
    r.Finish("libcurl could not make a request");
    return;
  }
  t->easy = e;
  curl.curl_easy_setopt(e, CURLOPT_URL, r.m_url.c_str());
  curl.curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl.curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(r.m_url));
  curl.curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl.curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(WebRequest::kMaxRedirects));
  curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!m_impl->trustedPem.empty()) {
    curl.curl_easy_setopt(e, CURLOPT_CAINFO, m_impl->trustedPem.c_str());
    curl.curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
  curl.curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1.0, r.m_limits.connectSeconds * 1000)));
  curl.curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::max(1.0, r.deadlineSeconds() * 1000)));
  curl.curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, long(std::max<std::int64_t>(1, r.m_limits.slowBytesPerSecond)));
  curl.curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(std::max(1.0, std::round(r.m_limits.slowSeconds))));
  curl.curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->cap));
  curl.curl_easy_setopt(e, CURLOPT_USERAGENT, "SprayShop");
  curl.curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl.curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl.curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl.curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl.curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
  if (curl.curl_multi_add_handle(m_impl->multi, e) != CURLM_OK) {
    Transfer* raw = t.get();
    m_impl->transfers.push_back(std::move(t));
    m_impl->Fail(raw, "libcurl refused the request");
    return;
  }
  r.m_client = this;
  m_impl->transfers.push_back(std::move(t));
}

// Drops the request at either stage without calling Finish, so it gets no result and logs no
// failure.
void CurlClient::Cancel(WebRequest& r) {
  if (Transfer* t = m_impl->Find(r)) m_impl->Release(t);
  auto& d = m_impl->decoding;
  if (auto it = std::find_if(d.begin(), d.end(), [&](const Impl::Decoding& x) { return x.request == &r; }); it != d.end()) {
    m_impl->worker.Cancel(it->id);
    d.erase(it);
  }
  r.m_client = nullptr;
}

void CurlClient::OnWebCompletions() {
  Impl& m = *m_impl;
  // Deterministic runs finish everything started before this step, so completions land on a
  // frame the run decides, not on how fast the network was.
  const bool waitForAll = Time::deterministic();
  while (!m.transfers.empty()) {
    int running = 0;
    m.curl->curl_multi_perform(m.multi, &running);
    int queued = 0;
    while (CURLMsg* msg = m.curl->curl_multi_info_read(m.multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      m.curl->curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (t) m.Complete(t, msg->data.result);
    }
    const auto now = SteadyClock::now();
    for (size_t i = m.transfers.size(); i-- > 0;) {
      if (i >= m.transfers.size()) continue;
      Transfer* t = m.transfers[i].get();
      const double step = t->lastDriven == SteadyClock::time_point{} ? 0.0 : std::chrono::duration<double>(now - t->lastDriven).count();
      t->lastDriven = now;
      t->quietSeconds = t->gotBytes ? 0.0 : t->quietSeconds + std::min(step, kMaxQuietStepSeconds);
      t->gotBytes = false;
      if (t->quietSeconds > t->request->m_limits.stallSeconds)
        m.Fail(t, fmt::format("no data for {:.1f} s (stall timeout)", t->request->m_limits.stallSeconds));
    }
    // Each transfer's deadline ends this wait; a quit signal ends it at once.
    if (!waitForAll || m.transfers.empty() || QuitSignal::raised()) break;
    m.curl->curl_multi_poll(m.multi, nullptr, 0, 20, nullptr);
  }
  // One texture a frame: making it and its upload stay small. Deterministic runs wait for the
  // decodes of this step and finish them all here.
  if (waitForAll) {
    m.worker.WaitIdle();
    while (m.FinishDecoded()) {}
  } else {
    m.FinishDecoded();
  }
}

}  // namespace sp
