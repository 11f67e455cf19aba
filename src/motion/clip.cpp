/*
 * Steps through a list of sprites, with GotoAndStop as the one place that changes the picture.
 * Init counts the frames and shows the first one; while playing, OnFrame advances by one per call.
 */
#include "motion/clip.h"

#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sp {

void Clip::DescribeFields(Fields<Clip>& f) {
  f.Field("m_sprites", &Clip::m_sprites);
  f.Field("m_curFrame", &Clip::m_curFrame);
}

void Clip::Init() {
  image = GetComponent<Image>();
  if (!image) Log::Warning("Clip on \"{}\" has no Image on its object; its frames are not shown.", sceneObject().path());
  m_totalFrames = int(m_sprites.size());
  GotoAndStop(initFrame < 0 ? m_curFrame : initFrame);
}

void Clip::GotoAndStop(int frame) {
  // Stored before the checks: until Init has counted the frames the total is 0 and the call
  // returns here, so Init can replay the request.
  initFrame = frame;
  if (m_totalFrames <= 0 || frame < 0 || frame >= m_totalFrames || !m_sprites[size_t(frame)]) return;
  m_curFrame = frame;
  if (image) image->setSprite(m_sprites[size_t(frame)]);
}

void Clip::NextFrame() {
  if (m_totalFrames <= 0) return;
  m_curFrame = m_curFrame + 1 >= m_totalFrames ? 0 : m_curFrame + 1;
  GotoAndStop(m_curFrame);
}

void Clip::LastFrame() {
  if (m_totalFrames <= 0) return;
  m_curFrame = m_curFrame - 1 < 0 ? m_totalFrames - 1 : m_curFrame - 1;
  GotoAndStop(m_curFrame);
}

void Clip::OnFrame() {
  if (m_isPlaying) NextFrame();
}

}  // namespace sp
