#pragma once
// Frame counts of the clip an animator is playing.
namespace sp {

class Animator;

class AnimUtil {
 public:
  static int GetTotalFrame(const Animator* anim);  // frames of the clip playing on layer 0; 0 when none plays
  // The frame reached after clipTime frames of looped playing: clipTime wrapped into 0..total-1; 0 when none plays.
  static int GetCurrentFrame(const Animator* anim, int clipTime);
};

}  // namespace sp
