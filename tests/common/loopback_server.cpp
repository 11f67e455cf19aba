#include "common/loopback_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>

namespace sp::test {

namespace {
const char* const kProbe = "/.ready";  // answered, never recorded

// Builds a P-256 key and a self-signed certificate valid for one hour, and hands the certificate
// back through `pem` so a client can be told to trust it.
std::unique_ptr<httplib::Server> MakeTlsServer(std::string& pem) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  // The field counts from zero: 2 means X.509 v3, the version that allows the extension added
  // below.
  X509_set_version(cert, 2);
  X509_set_pubkey(cert, key);
  // Clients that verify an address look for it in an IP subject alternative name, so the common
  // name alone would not do.
  if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, const_cast<char*>("IP:127.0.0.1"))) {
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
  }
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equals subject, which makes it self-signed. Signing comes after every field is set,
  // because a later change would invalidate the signature.
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(out, cert);
  char* text = nullptr;
  const long length = BIO_get_mem_data(out, &text);
  // `text` points into the BIO's own memory, so it is copied before the BIO is freed.
  pem.assign(text, size_t(length));
  BIO_free(out);
  auto server = std::make_unique<httplib::SSLServer>(cert, key);
  // The server's TLS context keeps its own references; these calls drop only the local ones.
  X509_free(cert);
  EVP_PKEY_free(key);
  return server;
}
}  // namespace

LoopbackServer::LoopbackServer(bool tls) : m_tls(tls) {
  m_server = tls ? MakeTlsServer(m_certificatePem) : std::make_unique<httplib::Server>();
  m_server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req.path, &res); });
  m_port = m_server->bind_to_any_port("127.0.0.1");
  // No thread exists yet on this path, which is why the destructor checks joinable().
  if (m_port <= 0) return;
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  // stop() only ends a loop that is already running: one answered request says it is.
  std::unique_ptr<httplib::ClientImpl> probe;
  if (tls) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", m_port);
    // The probe has no trust store holding the fresh certificate, so verification would fail it.
    client->enable_server_certificate_verification(false);
    probe = std::move(client);
  } else {
    probe = std::make_unique<httplib::ClientImpl>("127.0.0.1", m_port);
  }
  probe->set_connection_timeout(10);
  probe->set_read_timeout(10);
  if (!probe->Get(kProbe)) m_port = 0;
}

LoopbackServer::~LoopbackServer() {
  // Must come first: a Silent answer could otherwise keep the join below waiting for up to 60 s.
  m_stopping->Stop();
  if (m_server) m_server->stop();
  if (m_thread.joinable()) m_thread.join();
}

std::string LoopbackServer::base() const { return (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port); }

void LoopbackServer::Set(const std::string& path, Route route) {
  std::lock_guard lock(m_mutex);
  m_routes[path] = std::move(route);
}

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

int LoopbackServer::Count(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  int n = 0;
  for (auto& r : m_requests) n += r == path;
  return n;
}

void LoopbackServer::Answer(const std::string& path, void* response) {
  auto& res = *static_cast<httplib::Response*>(response);
  if (path == kProbe) return;
  // Copied so the lock is released before any wait; a stalled answer would otherwise block Set,
  // requests and Count.
  Route route;
  {
    std::lock_guard lock(m_mutex);
    // Recorded before the lookup, so paths that get a 404 are counted too.
    m_requests.push_back(path);
    auto it = m_routes.find(path);
    if (it == m_routes.end()) {
      res.status = 404;
      res.set_content("not here", "text/plain");
      return;
    }
    route = it->second;
  }
  // A redirect wins over the route's status, body and misbehaviour.
  if (!route.redirectTo.empty()) {
    res.set_redirect(route.redirectTo);
    return;
  }
  res.status = route.status;
  auto stopping = m_stopping;
  const auto body = std::make_shared<std::string>(route.body);
  const std::int64_t size = route.generatedSize > 0 ? route.generatedSize : std::int64_t(body->size());
  // Bytes [offset, offset + n) of the body, made on the fly for a generated one.
  auto slice = [body, generated = route.generatedSize > 0](size_t offset, size_t n) {
    return generated ? std::string(n, 'a') : body->substr(offset, n);
  };
  switch (route.how) {
    case Misbehave::Silent:
      stopping->WaitFor(std::chrono::seconds(60));
      res.status = 503;
      return;
    case Misbehave::Trickle:
      res.set_content_provider(size_t(size), "application/octet-stream", [slice, stopping](size_t offset, size_t, httplib::DataSink& sink) {
        // True means the server is going, and returning false drops the connection. A 10-byte body
        // takes about 2 s.
        if (stopping->WaitFor(std::chrono::milliseconds(200))) return false;
        return sink.write(slice(offset, 1).data(), 1);
      });
      return;
    case Misbehave::Stall:
      res.set_content_provider(size_t(size), "application/octet-stream", [stopping](size_t, size_t, httplib::DataSink&) {
        stopping->WaitFor(std::chrono::seconds(3));
        return false;
      });
      return;
    case Misbehave::CloseMidBody:
      res.set_content_provider(size_t(size), "application/octet-stream", [slice, size](size_t offset, size_t, httplib::DataSink& sink) {
        // For 9 bytes, half is 4: the first call sends 4, the next starts at offset 4 and returns
        // false.
        const size_t half = size_t(size / 2);
        if (offset < half) sink.write(slice(offset, half - offset).data(), half - offset);
        return offset < half;  // false once half is out: the connection closes
      });
      return;
    case Misbehave::Chunked:
      res.set_chunked_content_provider("application/octet-stream", [slice, size](size_t offset, httplib::DataSink& sink) {
        // A body of 150000 bytes goes out as 65536, 65536 and 18928; an empty one goes straight to
        // done().
        const size_t n = std::min<size_t>(64 * 1024, size_t(size) - offset);
        if (n > 0 && !sink.write(slice(offset, n).data(), n)) return false;
        if (offset + n >= size_t(size)) sink.done();
        return true;
      });
      return;
    case Misbehave::None:
      if (route.generatedSize == 0) {
        res.set_content(*body, "application/octet-stream");
        return;
      }
      // `length` is what remains, so a large generated body is made at most 64 KB at a time.
      res.set_content_provider(size_t(size), "application/octet-stream", [slice](size_t offset, size_t length, httplib::DataSink& sink) {
        const size_t n = std::min<size_t>(64 * 1024, length);
        return sink.write(slice(offset, n).data(), n);
      });
      return;
  }
}

}  // namespace sp::test
