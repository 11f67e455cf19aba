#include "core/anim_util.h"

#include <cmath>
#include <limits>

#include "platform/render/animation_clip.h"
#include "platform/render/animator.h"

namespace sp {

int AnimUtil::GetTotalFrame(const Animator* anim) {
  const AnimationClip* clip = anim ? anim->currentClip() : nullptr;
  if (!clip || !(clip->length > 0) || !(clip->frameRate > 0)) return 0;
  // length / (1 / rate) lands a hair under whole counts (1 s at 30 fps gives 29.99998), so truncate with a little slack.
  const double frames = std::floor(double(clip->length) * double(clip->frameRate) + 1e-3);
  return frames >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(frames);
}

int AnimUtil::GetCurrentFrame(const Animator* anim, int clipTime) {
  const int total = GetTotalFrame(anim);
  if (total <= 0) return 0;
  const int frame = clipTime % total;
  return frame < 0 ? frame + total : frame;
}

}  // namespace sp
