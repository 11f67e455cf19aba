/*
 * Checks a sprite animation that shows its frames on the Image of its own object. Frames are
 * counted when the clip starts, so tests build the object hidden, configure it and then show it; a
 * frame asked for earlier is remembered until that start. After it, GotoAndStop jumps, NextFrame
 * and LastFrame step with wrap-around, and Play advances once per engine step until Stop. The
 * tests read the result twice, as the clip's frame number and as the sprite on the image, because
 * the two can differ.
 */
#include "motion/clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/quiet_log_test.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace sp {
namespace {

// The scene would set the frames; a test sets them directly.
struct FrameClip : Clip {
  // Has to run before the clip starts, since the frame count is taken at that moment.
  void Configure(std::vector<std::shared_ptr<Sprite>> sprites, int startFrame) {
    m_sprites = std::move(sprites);
    m_curFrame = startFrame;
  }
};

std::shared_ptr<Sprite> MakeSprite(const char* name) {
  auto s = Sprite::Create(Texture::Create(4, 4), Rect{0, 0, 4, 4});
  s->setName(name);
  return s;
}

// `image` belongs to the clip made last, so Shown() describes that one. The sprite "authored" is
// not among the frames, which makes an untouched image easy to tell from a changed one.
struct ClipTest : test::QuietLogTest {
  Engine engine;
  std::vector<std::shared_ptr<Sprite>> frames{MakeSprite("f0"), MakeSprite("f1"), MakeSprite("f2"), MakeSprite("f3")};
  std::shared_ptr<Sprite> authored{MakeSprite("authored")};
  Image* image{nullptr};


  // A clip on an image that already shows `authored`; hidden objects start when first shown.
  FrameClip* MakeClip(std::vector<std::shared_ptr<Sprite>> sprites, int startFrame = 0, bool shown = true) {
    SceneObject* o = SceneObject::Create("Clip");
    // Hidden while it is put together, so the start sees the image and the configured frames.
    o->SetActive(false);
    image = o->AddComponent<Image>();
    image->setSprite(authored);
    auto* clip = o->AddComponent<FrameClip>();
    clip->Configure(std::move(sprites), startFrame);
    o->SetActive(shown);
    return clip;
  }
  std::string Shown() const { return image->sprite() ? image->sprite()->name() : "none"; }
};

TEST_F(ClipTest, StartsOnItsConfiguredFrame) {
  FrameClip* clip = MakeClip(frames, 0, false);
  EXPECT_EQ(clip->TotalFrames(), 0) << "counted when it starts";
  // Replaces the start frame of a clip that has not started, so the later start must use 2 and not
  // the 0 given first.
  clip->Configure(frames, 2);
  clip->sceneObject().SetActive(true);
  EXPECT_EQ(clip->TotalFrames(), 4);
  EXPECT_EQ(clip->CurFrame(), 2);
  EXPECT_EQ(Shown(), "f2");
}

TEST_F(ClipTest, AFrameRequestedBeforeItStartsIsShownWhenItStarts) {
  FrameClip* clip = MakeClip(frames, 0, false);
  clip->GotoAndStop(3);
  EXPECT_EQ(Shown(), "authored") << "nothing changes before the start";
  clip->sceneObject().SetActive(true);
  EXPECT_EQ(clip->CurFrame(), 3);
  EXPECT_EQ(Shown(), "f3");
}

TEST_F(ClipTest, TheLastRequestBeforeTheStartWinsEvenWhenOutOfRange) {
  FrameClip* clip = MakeClip(frames, 1, false);
  clip->GotoAndStop(2);
  // The second request replaces the first even though it is out of range. At the start 9 is
  // refused, the clip does not fall back to 2, and the configured frame 1 is kept without being
  // drawn, so the image still shows "authored".
  clip->GotoAndStop(9);
  clip->sceneObject().SetActive(true);
  EXPECT_EQ(clip->CurFrame(), 1);
  EXPECT_EQ(Shown(), "authored");
}

TEST_F(ClipTest, GotoAndStopOutsideTheFramesOrOnAMissingSpriteChangesNothing) {
  auto withGap = frames;
  withGap[1] = nullptr;
  FrameClip* clip = MakeClip(withGap, 2);
  // 4 is one past the last frame, and 1 is in range but has no sprite. Both are refused like -1
  // and 100, leaving the number and the picture alone.
  for (int frame : {-1, 4, 100, 1}) {
    clip->GotoAndStop(frame);
    EXPECT_EQ(clip->CurFrame(), 2) << frame;
    EXPECT_EQ(Shown(), "f2") << frame;
  }
  clip->GotoAndStop(0);
  EXPECT_EQ(Shown(), "f0");
}

TEST_F(ClipTest, StepsWrapAtBothEnds) {
  struct Case {
    int frames;
    int start;
    bool next;
    int expected;
  };
  // Stepping on from 3 of 4 wraps to 0 and stepping back from 0 wraps to 3. With two frames both
  // directions lead to the other frame, and with one the clip stays at 0.
  const Case cases[] = {{4, 0, true, 1}, {4, 3, true, 0}, {4, 0, false, 3}, {4, 2, false, 1}, {2, 0, true, 1}, {2, 1, true, 0}, {2, 0, false, 1}, {1, 0, true, 0}};
  for (const auto& c : cases) {
    FrameClip* clip = MakeClip({frames.begin(), frames.begin() + c.frames}, c.start);
    if (c.next) clip->NextFrame();
    else clip->LastFrame();
    EXPECT_EQ(clip->CurFrame(), c.expected) << c.frames << " frames from " << c.start << (c.next ? " next" : " last");
    EXPECT_EQ(Shown(), frames[size_t(c.expected)]->name());
  }
}

TEST_F(ClipTest, StepsMovePastAFrameWithoutASpriteAndKeepThePicture) {
  auto withGap = frames;
  withGap[1] = nullptr;
  FrameClip* clip = MakeClip(withGap, 0);
  // Unlike GotoAndStop, a step does land on a frame without a sprite. The number moves to 1 while
  // the image keeps f0; otherwise the gap would block the loop for good.
  clip->NextFrame();
  EXPECT_EQ(clip->CurFrame(), 1);
  EXPECT_EQ(Shown(), "f0");
  clip->NextFrame();
  EXPECT_EQ(clip->CurFrame(), 2);
  EXPECT_EQ(Shown(), "f2");
}

TEST_F(ClipTest, AClipWithoutSpritesIgnoresEveryStep) {
  // With no frames there is no index to wrap to, so steps, jumps and playing must each leave the
  // clip at 0.
  FrameClip* clip = MakeClip({}, 0);
  clip->NextFrame();
  clip->LastFrame();
  clip->GotoAndStop(0);
  clip->Play();
  engine.Step(0.02f);
  EXPECT_EQ(clip->CurFrame(), 0);
  EXPECT_EQ(clip->TotalFrames(), 0);
  EXPECT_EQ(Shown(), "authored");
}

TEST_F(ClipTest, PlayingAdvancesOneFramePerRenderedFrameUntilStopped) {
  FrameClip* clip = MakeClip(frames, 0);
  clip->Play();
  EXPECT_TRUE(clip->IsPlaying());
  // The frame goes 0, 1, 2, 3, 0, 1.
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_EQ(clip->CurFrame(), 1) << "five frames of a four-frame loop";
  clip->GotoAndStop(3);
  EXPECT_TRUE(clip->IsPlaying()) << "going to a frame does not stop the loop";
  // Frame 3 was set by the jump, and one more step wraps it to 0, which shows that the loop is
  // still running.
  engine.Step(0.02f);
  EXPECT_EQ(clip->CurFrame(), 0);
  clip->Stop();
  engine.Step(0.02f);
  EXPECT_EQ(clip->CurFrame(), 0);
  EXPECT_EQ(Shown(), "f0");
}

TEST_F(ClipTest, WithoutAnImageItSaysSoAndStillCountsFrames) {
  SceneObject* o = SceneObject::Create("Bare");
  o->SetActive(false);
  auto* clip = o->AddComponent<FrameClip>();
  clip->Configure(frames, 1);
  o->SetActive(true);
  EXPECT_TRUE(Log::Contains("has no Image on its object"));
  // The frame number moves from 1 to 2 with no Image to draw on, so counting does not depend on
  // the picture.
  clip->NextFrame();
  EXPECT_EQ(clip->CurFrame(), 2);
}

}  // namespace
}  // namespace sp
