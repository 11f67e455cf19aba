/*
 * Makes GET requests, passes them to the engine's CurlClient and keeps their outcome. The three
 * factories differ only in kind and path and all go through Start, which returns a request that
 * was handed to the client or has already failed. Finish marks the end and detaches the client,
 * and Wait polls for that once a frame.
 */
#include "platform/web/web_request.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/web/curl_client.h"

namespace sp {

WebRequest::WebRequest(WebRequestKind kind, std::string url, std::string path, WebLimits limits)
    : m_kind(kind), m_url(std::move(url)), m_path(std::move(path)), m_limits(limits) {}

WebRequest::~WebRequest() {
  // m_client is null once Finish has run, so a request that has ended is not cancelled.
  if (m_client) m_client->Cancel(*this);
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebLimits limits) {
  return Start(std::unique_ptr<WebRequest>(new WebRequest(WebRequestKind::Text, std::move(url), {}, limits)));
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(std::string url, WebLimits limits, std::string savePath) {
  return Start(std::unique_ptr<WebRequest>(new WebRequest(WebRequestKind::Texture, std::move(url), std::move(savePath), limits)));
}

std::unique_ptr<WebRequest> WebRequest::GetFile(std::string url, std::string path, WebLimits limits) {
  return Start(std::unique_ptr<WebRequest>(new WebRequest(WebRequestKind::File, std::move(url), std::move(path), limits)));
}

std::unique_ptr<WebRequest> WebRequest::Start(std::unique_ptr<WebRequest> request) {
  CurlClient* client = Engine::exists() ? Engine::instance().GetSystem<CurlClient>() : nullptr;
  // The caller still gets a request, already done and holding an error, so it needs no null check
  // and Wait() ends without waiting for a frame.
  if (!client) request->Finish("the engine runs no web client");
  else client->Start(*request);
  return request;
}

std::string WebRequest::FileAddress(const std::string& path) {
  std::error_code ec;
  const std::string full = std::filesystem::absolute(path, ec).string();
  std::string url = "file://";
  // Falls back to the path as given when it cannot be made absolute. The byte is read as unsigned
  // so that values above 127 give two hex digits: a space becomes %20, and the UTF-8 bytes C3 A9
  // become %C3%A9.
  for (const unsigned char c : ec ? path : full) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') url += char(c);
    else url += fmt::format("%{:02X}", c);
  }
  return url;
}

std::int64_t WebRequest::maxBytes() const {
  // Zero and negative limits both fall through to the kind's cap.
  if (m_limits.maxBytes > 0) return m_limits.maxBytes;
  switch (m_kind) {
    case WebRequestKind::Text: return kTextCap;
    case WebRequestKind::Texture: return kTextureCap;
    case WebRequestKind::File: return kFileCap;
  }
  return kTextCap;
}

double WebRequest::deadlineSeconds() const {
  if (m_limits.deadlineSeconds > 0) return m_limits.deadlineSeconds;
  switch (m_kind) {
    case WebRequestKind::Text: return kTextDeadline;
    case WebRequestKind::Texture: return kTextureDeadline;
    case WebRequestKind::File: return kFileDeadline;
  }
  return kTextDeadline;
}

int WebRequest::maxImageSide() const { return m_limits.maxImageSide > 0 ? m_limits.maxImageSide : Texture::kMaxSize; }

Task WebRequest::Wait() const {
  while (!m_done) co_await NextFrame();
}

void WebRequest::Finish(std::string error) {
  m_client = nullptr;
  m_done = true;
  m_error = std::move(error);
  if (!m_error.empty()) Log::Warning("Web request failed: GET {}: {}", m_url, m_error);
}

}  // namespace sp
