#pragma once
// A sprite sequence shown in the UI image on the same object: step through it or loop it, one
// frame per rendered frame. A frame requested before the clip has started (its object still
// hidden) is remembered and shown when it starts.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Image;

class Clip : public Behaviour {
 public:
  static void DescribeFields(Fields<Clip>& f);  // m_sprites, m_curFrame (the start frame)

  int CurFrame() const { return m_curFrame; }
  int TotalFrames() const { return m_totalFrames; }  // 0 until the clip has started
  bool IsPlaying() const { return m_isPlaying; }

  void GotoAndStop(int frame);  // shows `frame` when it exists; always remembered; does not stop playing
  void NextFrame();             // wraps to 0 after the last frame
  void LastFrame();             // wraps to the last frame before 0
  void Play() { m_isPlaying = true; }
  void Stop() { m_isPlaying = false; }

 protected:
  void OnCreated() override { Init(); }
  void OnFrame() override;
  // Start-up: takes the image, counts the frames, shows the requested or configured frame.
  virtual void Init();

  std::vector<std::shared_ptr<Sprite>> m_sprites{};
  int m_curFrame{0};
  Ref<Image> image{};
  int initFrame{-1};
  int m_totalFrames{0};
  bool m_isPlaying{false};
};

}  // namespace sp
