#include "platform/video/video_player.h"

#include <cstring>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/fields.h"
#include "platform/video/video_stream.h"

namespace sp {

namespace {
// Frame times summed from float frame durations land a hair early; a picture due that close is shown.
constexpr double kDueSlack = 1e-4;
}  // namespace

VideoPlayer::VideoPlayer() : m_texture(Texture::Create(1, 1)) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::DescribeFields(Fields<VideoPlayer>& f) {
  f.Field("url", &VideoPlayer::m_url);
  f.Field("isLooping", &VideoPlayer::m_isLooping);
  f.Field("playOnAwake", &VideoPlayer::m_playOnAwake);
}

void VideoPlayer::setUrl(std::string path) {
  if (path == m_url) return;
  Stop();
  m_url = std::move(path);
}

void VideoPlayer::setIsLooping(bool loop) {
  m_isLooping = loop;
  if (m_stream) m_stream->setLoop(loop);
}

void VideoPlayer::Play() {
  if (m_playing) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("The video player on \"{}\" cannot play while its object is hidden or the player is disabled.", sceneObject().path());
    return;
  }
  if (m_url.empty()) {
    Log::Warning("The video player on \"{}\" has no file to play; set its url first.", sceneObject().path());
    return;
  }
  m_stream = std::make_unique<VideoStream>(m_url, m_isLooping);
  m_playing = true;
  m_clockStarted = false;
  m_framesShown = 0;
}

void VideoPlayer::Stop() {
  m_playing = false;
  m_stream.reset();
}

size_t VideoPlayer::framesReady() const { return m_stream ? m_stream->framesReady() : 0; }
double VideoPlayer::decoderCpuSeconds() const { return m_stream ? m_stream->decoderCpuSeconds() : 0; }
bool VideoPlayer::isDecoding() const { return m_stream && m_stream->decoding(); }

void VideoPlayer::OnEnabled() {
  if (m_playOnAwake && !m_url.empty()) Play();
}

void VideoPlayer::OnDisabled() { Stop(); }

void VideoPlayer::OnLateFrame() {
  if (!m_playing || !m_stream) return;
  // Deterministic runs wait for the picture due at each frame, and show every picture decoded
  // before an error, so the error too lands at the same frame in every run.
  const bool wait = Time::deterministic();
  if (!wait && FailOnError()) return;
  const double now = Time::unscaledTime();
  if (!m_clockStarted) {
    double first = 0;
    if (!m_stream->FirstFrameTime(&first, wait)) {  // still opening or decoding the first picture
      if (!FailOnError() && m_stream->ended()) Stop();  // a video without pictures
      return;
    }
    m_clockStart = now - first;
    m_clockStarted = true;
  }
  const double t = now - m_clockStart;
  if (m_stream->TakeFrame(t + kDueSlack, m_frame, wait)) Upload();
  if (!m_stream || (wait && m_stream->framesReady() == 0 && FailOnError())) return;
  if (m_stream->ended() && t >= m_stream->endTime()) Stop();
}

bool VideoPlayer::FailOnError() {
  std::string why = m_stream->error();
  if (why.empty()) return false;
  Fail(why);
  return true;
}

void VideoPlayer::Upload() {
  if (m_frame.width != m_texture->width() || m_frame.height != m_texture->height()) {
    if (!m_texture->Reinitialize(m_frame.width, m_frame.height)) {
      Fail("its picture size is not supported");
      return;
    }
  }
  // The texture's rows run bottom to top.
  const size_t row = size_t(m_frame.width) * 4;
  const int h = m_frame.height;
  for (int y = 0; y < h; ++y) std::memcpy(m_texture->rawPixel(0, h - 1 - y), m_frame.pixels.data() + size_t(y) * row, row);
  // The whole picture, as a sub-image update: the GPU keeps the texture's storage from frame to frame.
  m_texture->ApplyRect(0, 0, m_frame.width, m_frame.height);
  ++m_framesShown;
}

void VideoPlayer::Fail(const std::string& why) {
  Log::Error("Video {} cannot be played: {}. The picture stays blank.", m_url, why);
  Stop();
  m_texture->Fill(Color(0, 0, 0, 0));
  m_texture->Apply();
}

}  // namespace sp
