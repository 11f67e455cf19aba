#pragma once
// A tile that plays one promotional video from the catalogue and opens that game's store page when
// tapped. Each time it is hidden it asks for a newly drawn video for the next time it shows.
#include <string>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Button;
class MoreGamesSever;
class RawImage;
class VideoPlayer;

class MoreGamesVideo : public Behaviour {
 public:
  static void DescribeFields(Fields<MoreGamesVideo>& f);  // m_video, m_videoRenderImg, m_button

  void OnClick();
  void LoadedCallback(const std::string& path, const std::string& id);
  const std::string& gameId() const { return id; }
  const std::string& videoPath() const { return videoUrl; }

  Ref<VideoPlayer> m_video{};
  Ref<RawImage> m_videoRenderImg{};
  Ref<Button> m_button{};  // the tile's button; the one on this object when not set

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::string id{};        // store id of the game whose video is loaded; empty before the first
  std::string videoUrl{};  // full path of the video file being played
  Ref<MoreGamesSever> sever{};
};

}  // namespace sp
