/*
 * Picks a banner frame and shows it, then watches the banner's Animator each frame and hides its
 * own object once normalizedTime reaches 1.
 */
#include "ui/ui_end_anim.h"

#include "motion/clip.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/scene/fields.h"

namespace sp {

void UIEndAnim::DescribeFields(Fields<UIEndAnim>& f) {
  f.Field("m_endAnim", &UIEndAnim::m_endAnim);
  f.Method("PlayEndAnim", &UIEndAnim::PlayEndAnim);
}

void UIEndAnim::PlayEndAnim(bool isWin) {
  stepTime = 0;
  // OnFrame hid this object after the last run, so it must be shown again before each banner.
  sceneObject().SetActive(true);
  if (!m_endAnim) return;
  m_endAnim->sceneObject().SetActive(true);
  m_endAnim->GotoAndStop(isWin ? 0 : 1);
}

void UIEndAnim::OnFrame() {
  Animator* animator = m_endAnim ? m_endAnim->GetComponent<Animator>() : nullptr;
  if (animator && animator->currentClip() && animator->normalizedTime() >= 1) sceneObject().SetActive(false);
}

}  // namespace sp
