/*
 * Shows one catalogue video and opens its game's store page when clicked. While enabled it listens
 * for loadVideoCompletedEvent; LoadedCallback stores the path and game id, which OnClick needs,
 * and starts playback.
 */
#include "catalogue/more_games_video.h"

#include "catalogue/catalogue_click.h"
#include "catalogue/more_games_sever.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/video/video_player.h"

namespace sp {

void MoreGamesVideo::DescribeFields(Fields<MoreGamesVideo>& f) {
  f.Field("m_video", &MoreGamesVideo::m_video);
  f.Field("m_videoRenderImg", &MoreGamesVideo::m_videoRenderImg);
  f.Field("m_button", &MoreGamesVideo::m_button);
}

void MoreGamesVideo::OnCreated() {
  sever = MoreGamesSever::instance();
  if (!m_button) m_button = GetComponent<Button>();
}

void MoreGamesVideo::OnEnabled() {
  if (m_button) m_button->onClick.Add(this, [this] { OnClick(); });
  if (!sever) sever = MoreGamesSever::instance();
  if (!sever) return;
  // The listener goes in before the request, because a video already in the cache may be announced
  // straight away.
  sever->loadVideoCompletedEvent.Add(this, [this](const std::string& path, const std::string& gameId) { LoadedCallback(path, gameId); });
  sever->LoadVideo(false);
}

void MoreGamesVideo::OnDisabled() {
  if (m_button) m_button->onClick.Remove(this);
  if (m_video && m_video->isPlaying()) m_video->Stop();
  if (!sever) return;
  // Removed before the next request, so a newly drawn video cannot start playing on the hidden
  // tile.
  sever->loadVideoCompletedEvent.Remove(this);
  sever->LoadVideo(true);
}

void MoreGamesVideo::LoadedCallback(const std::string& path, const std::string& gameId) {
  id = gameId;
  videoUrl = path;
  if (!m_video) return;
  m_video->setUrl(path);
  m_video->Play();
  if (m_videoRenderImg) m_videoRenderImg->setTexture(m_video->texture());
}

void MoreGamesVideo::OnClick() {
  // Until a video has been announced, a tap does nothing.
  if (id.empty() || !sever) return;
  CatalogueClick::Open(sever->platform(), id, videoUrl);
}

}  // namespace sp
