#pragma once
// Plays the picture of a local video file (MP4 with H.264 or MPEG-4 video) into a texture that a raw
// image shows. Decoding runs on a worker thread ahead of the frame loop; each frame the player shows
// the newest decoded picture that is due, and never waits for one. Playback follows the engine's
// unscaled clock, from the moment the first picture is ready. Deterministic runs
// (Time::deterministic) differ: the first picture shows at the first frame after Play and each
// frame waits for the picture due then, so every run shows the same pictures at the same frames.
// The audio track is not played.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/render/texture.h"
#include "platform/scene/fields_fwd.h"
#include "platform/video/video_frame.h"

namespace sp {

class VideoStream;

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer();
  ~VideoPlayer() override;
  static void DescribeFields(Fields<VideoPlayer>& f);

  const std::string& url() const { return m_url; }  // full path of a local file
  void setUrl(std::string path);                     // a different file stops playback
  bool isLooping() const { return m_isLooping; }
  void setIsLooping(bool loop);
  bool playOnAwake() const { return m_playOnAwake; }  // play whenever the player is activated and has a url
  void setPlayOnAwake(bool play) { m_playOnAwake = play; }

  void Play();  // no-op while playing; refused while hidden. A bad file: an error naming it, a blank picture
  void Stop();  // the texture keeps the last picture shown
  bool isPlaying() const { return m_playing; }  // from Play until Stop, the end of a non-looping video, or an error

  // Never null: blank (1 x 1) until the first picture, then the video's size. The same texture
  // object throughout, so a raw image can be given it once.
  const std::shared_ptr<Texture>& texture() const { return m_texture; }
  int width() const { return m_texture ? m_texture->width() : 0; }
  int height() const { return m_texture ? m_texture->height() : 0; }
  size_t framesReady() const;                          // decoded pictures waiting to be shown
  bool isDecoding() const;                             // the worker may still deliver pictures
  long long framesShown() const { return m_framesShown; }  // pictures put on the texture since Play
  double decoderCpuSeconds() const;                         // CPU time the decoder has used since Play

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  void Upload();
  void Fail(const std::string& why);
  bool FailOnError();  // fails when the decoder has stopped with an error

  std::string m_url{};
  bool m_isLooping{false};
  bool m_playOnAwake{true};

  std::unique_ptr<VideoStream> m_stream{};
  bool m_playing{false};
  bool m_clockStarted{false};
  double m_clockStart{0};  // unscaled time at which the video's time 0 is shown
  long long m_framesShown{0};
  VideoFrame m_frame{};
  std::shared_ptr<Texture> m_texture{};
};

}  // namespace sp
