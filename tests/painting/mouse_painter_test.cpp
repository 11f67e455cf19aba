/*
 * Drives a painter with a simulated finger, a frame at a time, and judges it by the texels that
 * changed, where the brush stands, how often the callback ran and what was logged. Paint lands
 * under the brush's tip, which sits tipOffset away from the pointer, so tests aim at a texture
 * point by converting it to the screen and subtracting that offset. A press begins a stroke, moves
 * extend it from the last point, and a release, a pause or a press taken by the UI must leave no
 * stroke running. Painter, brush and canvas come from the fixture, and tests that loop over cases
 * reset what the previous round left.
 */
#include "painting/mouse_painter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "painting/painting_fixture.h"
#include "platform/core/input_script.h"
#include "platform/core/input_script_player.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_area.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace sp::test {
namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class MousePainterTest : public PaintingFixture {};

const Vector2 kCentre{0.5f, 0.5f};

TEST_F(MousePainterTest, StrokeStartsUnderTheFingerThenPaintsUnderTheTipWhereItIsThisFrame) {
  const Vector2 a = ScreenOfUv({0.3f, 0.3f}), b = ScreenOfUv({0.7f, 0.7f}), c = ScreenOfUv({0.7f, 0.3f});
  PlaceTipAt(a);        // where the last stroke left the brush
  // Rounding here keeps the expected brush position exact, so the checks below can compare for
  // equality.
  const Vector2 pointer = glm::round(b - tipOffset);  // input comes in whole pixels
  finger.Down(WindowPoint(pointer));  // the first stamp goes under the tip for this pointer
  EXPECT_TRUE(PaintedAt({0.7f, 0.7f}));
  EXPECT_FALSE(PaintedAt({0.3f, 0.3f})) << "not where the brush was left";
  EXPECT_EQ(brush->transform().position(), Vector3(pointer, 0));
  EXPECT_EQ(brush->brushPos(), pointer + tipOffset) << "the tip, not the pointer, marks where paint lands next";

  // Goes from (0.7, 0.7) to (0.7, 0.3), so the point at (0.7, 0.5) checked below is the middle of
  // the leg and is painted only if the gap is filled.
  finger.Move(WindowPoint(c - tipOffset));
  EXPECT_TRUE(PaintedAt({0.7f, 0.3f})) << "under the tip as it is drawn now, not a frame behind";
  EXPECT_TRUE(PaintedAt({0.7f, 0.5f})) << "and the way there";
}

TEST_F(MousePainterTest, PressWhileUiIsSelectedStartsNoStrokeButReleaseStillStopsTheBrush) {
  brush->m_brushType = BrushType::Spray;
  SceneObject* effect = SceneObject::Create("Effect");
  brush->m_sprayEffect = effect;
  brush->m_sprayEffectPos = tip;
  SceneObject* button = SceneObject::Create("Button");
  // A selected object is what tells the painter that the UI has this press. No UI system is needed
  // for that, so the selection is set by hand.
  EventSystem::SetSelectedGameObject(button);
  PlaceTipAt(ScreenOfUv(kCentre));
  const Vector3 before = brush->transform().position();

  finger.Down(WindowPoint(ScreenOfUv(kCentre)));
  finger.Move(WindowPoint(ScreenOfUv({0.6f, 0.6f})));
  EXPECT_FALSE(painter->isDown);
  EXPECT_FALSE(PaintedAt(kCentre));
  EXPECT_EQ(brush->transform().position(), before) << "the brush does not follow without a stroke";

  effect->SetActive(true);  // as a stroke would have left it
  finger.Up(WindowPoint(ScreenOfUv({0.6f, 0.6f})));
  EXPECT_FALSE(effect->activeSelf()) << "the release stops the brush all the same";
}

TEST_F(MousePainterTest, DisabledMouseIgnoresPressDragAndRelease) {
  brush->m_brushType = BrushType::Spray;
  SceneObject* effect = SceneObject::Create("Effect");
  brush->m_sprayEffect = effect;
  brush->m_sprayEffectPos = tip;
  painter->mouseEnabled = false;
  PlaceTipAt(ScreenOfUv(kCentre));
  const Vector3 before = brush->transform().position();
  finger.Down(WindowPoint(ScreenOfUv(kCentre)));
  finger.Move(WindowPoint(ScreenOfUv({0.6f, 0.6f})));
  EXPECT_FALSE(painter->isDown);
  EXPECT_FALSE(PaintedAt(kCentre));
  EXPECT_EQ(brush->transform().position(), before);
  // Switched on by hand so that the release has something to turn off. It must stay on here,
  // unlike for a press the UI holds, where the release still reaches the brush.
  effect->SetActive(true);
  finger.Up(WindowPoint(ScreenOfUv({0.6f, 0.6f})));
  EXPECT_TRUE(effect->activeSelf()) << "not even the release reaches the brush";
}

TEST_F(MousePainterTest, CallbackFiresOncePerStrokingFrameOnTheModelInRaycastHitInfoModeOnly) {
  struct Case {
    UseMethodType mode;
    int expected;
  };
  // The expected 3 is the press and the two moves that follow it, one call for each frame whose
  // ray meets the model. The other modes paint without calling back at all.
  for (Case c : {Case{UseMethodType::RaycastHitInfo, 3}, Case{UseMethodType::WorldPoint, 0},
                 Case{UseMethodType::NearestSurfacePoint, 0}, Case{UseMethodType::DirectUV, 0}}) {
    SCOPED_TRACE(int(c.mode));
    painter->useMethodType = c.mode;
    int calls = 0;
    // Replaced in each round because it refers to that round's own counter.
    painter->paintingCallback = [&] { ++calls; };
    const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
    PlaceTipAt(ScreenOfUv(kCentre));
    finger.Down(WindowPoint(on));
    finger.Move(WindowPoint(on));
    finger.Move(WindowPoint(on));
    EXPECT_EQ(calls, c.expected);
    finger.Move(WindowPoint({5, 5}));  // paints its way off the model...
    // The leg that leaves the model may or may not call back, so the count is read after it and
    // only later frames are held to it.
    const int afterFirstOff = calls;
    finger.Move(WindowPoint({5, 5}));  // ...and now stays off it
    EXPECT_EQ(calls, afterFirstOff) << "no callback while the ray misses the model";
    finger.Up(WindowPoint({5, 5}));
    finger.Move(WindowPoint(on));
    EXPECT_EQ(calls, afterFirstOff) << "no callback after the release";
  }
}

TEST_F(MousePainterTest, CallbackFiresAndFailureIsLoggedWhenThePaintCallFails) {
  painter->SetBrushTexture(nullptr);  // a brush without a stamp paints nothing
  int calls = 0;
  painter->paintingCallback = [&] { ++calls; };
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  PlaceTipAt(ScreenOfUv(kCentre));
  finger.Down(WindowPoint(on));
  finger.Move(WindowPoint(on));
  // One call for the press and one for the move: the callback reports that painting was tried, not
  // that it worked.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(Log::Contains(MousePainter::kPaintFailedError));
  EXPECT_TRUE(painter->isDown) << "the stroke goes on";
}

TEST_F(MousePainterTest, EveryModePaintsAndErasesUnderTheTip) {
  for (UseMethodType mode : {UseMethodType::RaycastHitInfo, UseMethodType::WorldPoint, UseMethodType::NearestSurfacePoint,
                             UseMethodType::DirectUV}) {
    SCOPED_TRACE(int(mode));
    // Clears the previous mode's paint, so that each mode has to make its own mark. The erase flag
    // needs resetting too, as the round before left it on.
    canvas->ResetPaint();
    painter->useMethodType = mode;
    painter->erase = false;
    const Vector2 on = ScreenOfUv({0.4f, 0.6f}) - tipOffset;
    PlaceTipAt(ScreenOfUv({0.4f, 0.6f}));
    finger.Down(WindowPoint(on));
    finger.Up(WindowPoint(on));
    EXPECT_TRUE(PaintedAt({0.4f, 0.6f}));
    // Nothing is reset between painting and erasing, so the same tip position has to take off the
    // mark just made.
    painter->erase = true;
    finger.Down(WindowPoint(on));
    finger.Up(WindowPoint(on));
    EXPECT_FALSE(PaintedAt({0.4f, 0.6f})) << "erased back to the loaded pixels";
    EXPECT_FALSE(Log::Contains(MousePainter::kPaintFailedError));
  }
}

TEST_F(MousePainterTest, DirectUvOnANonMeshColliderWarnsAndStillPaints) {
  SceneObject* box = SceneObject::Create("Box");
  // Stands between the camera and the fixture's model, so the ray meets the box first.
  box->transform().setPosition({0, 0, 4});
  // DirectUV takes its texture coordinate from the hit, which a box collider cannot supply as a
  // mesh collider does. That is what brings the warning.
  box->AddComponent<BoxCollider>();
  auto* renderer = box->AddComponent<MeshRenderer>();
  renderer->setMesh(Mesh::CreateCube(0.5f));
  auto material = Material::Create(Shading::Unlit);
  auto texture = Texture::Create(16, 16);
  texture->Fill(Color(0, 0, 0, 1));
  material->setMainTexture(texture);
  renderer->setSharedMaterial(material);
  auto* boxCanvas = box->AddComponent<PaintCanvas>();
  painter->useMethodType = UseMethodType::DirectUV;
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  PlaceTipAt(ScreenOfUv(kCentre));
  finger.Down(WindowPoint(on));
  EXPECT_TRUE(Log::Contains(MousePainter::kNotMeshColliderWarning));
  EXPECT_NE(boxCanvas->paintTexture(), nullptr) << "the paint was attempted on the box";
  EXPECT_FALSE(PaintedAt(kCentre)) << "the box in front took the ray";
}

TEST_F(MousePainterTest, BrushFollowsThePointerOffTheModelAndPaintsNothingThere) {
  PlaceTipAt({5, 5});
  finger.Down(WindowPoint({5, 5}));
  // Around the model, never across it (a path across it would paint its way over).
  for (Vector2 p : {Vector2{20, 900}, Vector2{30, 30}, Vector2{500, 40}}) {
    finger.Move(WindowPoint(p));
    // The brush takes the pointer's own position, without tipOffset, whether or not a model is
    // under it.
    EXPECT_EQ(brush->transform().position(), Vector3(p, 0));
  }
  EXPECT_EQ(ChangedPixels(), 0) << "nothing was painted";
  EXPECT_TRUE(Log::Lines().empty()) << "and nothing was reported";
  // Back over the model the stroke paints again.
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  finger.Move(WindowPoint(on));
  finger.Move(WindowPoint(on));
  EXPECT_TRUE(PaintedAt(kCentre));
}

TEST_F(MousePainterTest, ObjectWithoutPaintCanvasIsNotPainted) {
  SceneObject::DestroyNow(canvas);
  // The fixture's pointer would dangle after the destroy, so it is cleared at once.
  canvas = nullptr;
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  PlaceTipAt(ScreenOfUv(kCentre));
  finger.Down(WindowPoint(on));
  finger.Move(WindowPoint(on));
  EXPECT_TRUE(painter->isDown);
  // A hit on something without a canvas is an ordinary miss, so it must not log the paint failure
  // either.
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(brush->transform().position(), Vector3(on, 0));
}

TEST_F(MousePainterTest, SetBrushSizeClampsToZeroOne) {
  struct Case {
    float in, stored;
  };
  // Values outside the range go to the nearer end, 1.5 to 1 and -0.2 to 0, while both ends are
  // kept as they are. 0.005 shows that small sizes are not raised to some minimum.
  for (Case c : {Case{1.5f, 1}, Case{-0.2f, 0}, Case{0.03f, 0.03f}, Case{0.005f, 0.005f}, Case{1, 1}, Case{0, 0}}) {
    painter->SetBrushSize(c.in);
    EXPECT_FLOAT_EQ(painter->brush.scale, c.stored) << c.in;
  }
}

TEST_F(MousePainterTest, TapPaintsOneStampAndEndsTheStroke) {
  brush->m_brushType = BrushType::Spray;
  SceneObject* effect = SceneObject::Create("Effect");
  brush->m_sprayEffect = effect;
  brush->m_sprayEffectPos = tip;
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  // With both events in one frame the finger is already up when the painter looks, so the press
  // must still leave its stamp. With a frame between them, the release must not add a second one.
  for (bool oneFrame : {true, false}) {
    SCOPED_TRACE(oneFrame ? "down and up in one frame" : "down, then up the next frame");
    canvas->ResetPaint();
    effect->SetActive(false);
    int calls = 0;
    painter->paintingCallback = [&] { ++calls; };
    // Fed straight to the input, because the finger helper runs a frame of its own for each event
    // and could not put two into one.
    Input::Feed({InputEvent::Kind::Down, WindowPoint(on)});
    if (!oneFrame) Frame();
    Input::Feed({InputEvent::Kind::Up, WindowPoint(on)});
    Frame();
    EXPECT_TRUE(PaintedAt(kCentre));
    EXPECT_EQ(calls, 1) << "one stamp";
    EXPECT_FALSE(painter->isDown) << "the finger is up: the stroke is over";
    EXPECT_FALSE(effect->activeSelf()) << "no spray left showing";
    // Later counts are compared with this one instead of zero, since the tap itself has painted.
    const int painted = ChangedPixels();
    finger.Move(WindowPoint(ScreenOfUv({0.8f, 0.8f}) - tipOffset));
    finger.Move(WindowPoint(ScreenOfUv({0.8f, 0.8f}) - tipOffset));
    EXPECT_EQ(ChangedPixels(), painted) << "nothing is painted with the finger up";
  }
}

TEST_F(MousePainterTest, APressTheUiTakesIsNoStrokeAndLeavesTheBrushWhereItRests) {
  // Added here so that presses go through real UI elements, in place of the selection set by hand
  // in the earlier test.
  engine.AddSystem(std::make_unique<UiSystem>());
  SceneObject* canvasObject = SceneObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> make;
  };
  const Case cases[] = {
      {"a button", [](SceneObject& o) { o.AddComponent<Button>(); }},
      {"a drag area, as the rotation control and the camera bars' blocks", [](SceneObject& o) { o.AddComponent<DragArea>(); }},
      {"a scroll view, as a palette", [](SceneObject& o) { o.AddComponent<ScrollRect>(); }},
      {"a panel that only stops the press", [](SceneObject&) {}},
  };
  // Parks the tip away from the point pressed below, so a brush that followed the press would
  // visibly leave its place.
  PlaceTipAt({30, 30});
  const Vector3 rest = brush->transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Over the whole screen, so the press and the drag across the model stay on it.
    SceneObject* element = SceneObject::Create("Element", &canvasObject->transform());
    auto* rect = element->AddComponent<RectTransform>();
    // Anchors at the parent's opposite corners with no extra size stretch the element over the
    // whole canvas.
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    element->AddComponent<Image>();
    c.make(*element);
    finger.Down(WindowPoint(ScreenOfUv(kCentre) - tipOffset));
    finger.Move(WindowPoint(ScreenOfUv({0.3f, 0.3f}) - tipOffset));
    EXPECT_FALSE(painter->isDown);
    EXPECT_EQ(brush->transform().position(), rest) << "the brush stays while the press is held";
    finger.Up(WindowPoint(ScreenOfUv({0.7f, 0.7f}) - tipOffset));
    EXPECT_EQ(ChangedPixels(), 0);
    EXPECT_EQ(brush->transform().position(), rest) << "and after it";
    // An element left behind would still cover the screen, and the press after the loop would then
    // fail for the wrong reason.
    SceneObject::DestroyNow(element);
  }
  // The counter-check: the same press now paints, so it was the elements that held it back and not
  // a badly aimed finger.
  finger.Down(WindowPoint(ScreenOfUv(kCentre) - tipOffset));
  EXPECT_TRUE(PaintedAt(kCentre)) << "without the UI there the same press paints";
}

TEST_F(MousePainterTest, AStrokeWhoseReleaseWentUnseenPaintsNothingMore) {
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  finger.Down(WindowPoint(on));
  // While disabled the painter does not see the release, so on being enabled again it must not
  // take the old stroke as still running.
  painter->setEnabled(false);  // a step change while the finger is down
  finger.Up(WindowPoint(on));
  painter->setEnabled(true);
  // Read after the painter is enabled again, so the stamp from the press is counted and only what
  // the moves add would show.
  const int painted = ChangedPixels();
  const Vector3 left = brush->transform().position();
  finger.Move(WindowPoint(ScreenOfUv({0.8f, 0.8f}) - tipOffset));  // a mouse passing over with no button held
  finger.Move(WindowPoint(ScreenOfUv({0.8f, 0.2f}) - tipOffset));
  EXPECT_FALSE(painter->isDown);
  EXPECT_EQ(ChangedPixels(), painted);
  EXPECT_EQ(brush->transform().position(), left) << "the brush does not follow a finger that is up";
}

TEST_F(MousePainterTest, APauseEndsTheStrokeWhereItLastPaintedAndOnlyANewPressPaintsAgain) {
  brush->m_brushType = BrushType::Spray;
  SceneObject* effect = SceneObject::Create("Effect");
  brush->m_sprayEffect = effect;
  brush->m_sprayEffectPos = tip;
  // Gives the window point that puts the tip over a texture point, in whole pixels like real
  // input.
  const auto at = [&](Vector2 uv) { return glm::round(WindowPoint(ScreenOfUv(uv) - tipOffset)); };
  const Vector2 a = at({0.2f, 0.5f}), b = at({0.3f, 0.5f}), lift = at({0.8f, 0.5f}), held = at({0.5f, 0.8f}), again = at({0.5f, 0.2f});
  // The move to `lift` comes in the frame the app goes to the background.
  const std::string text = fmt::format(
      "0 down {} {}\n1 move {} {}\n2 move {} {}\n2 pause\n4 move {} {}\n5 resume\n6 move {} {}\n7 up {} {}\n9 down {} {}\n",
      a.x, a.y, b.x, b.y, lift.x, lift.y, held.x, held.y, held.x, held.y, held.x, held.y, again.x, again.y);
  std::string error;
  auto script = InputScript::Parse(text, "pause.txt", &error);
  ASSERT_TRUE(script) << error;
  engine.AddSystem(std::make_unique<InputScriptPlayer>(*script));
  // These are script frames 0 and 1, the press and the first move. The single frame after the
  // asserts is frame 2, where a move and the pause arrive together.
  Frame(), Frame();
  ASSERT_TRUE(painter->isDown);
  ASSERT_TRUE(effect->activeSelf());
  Frame();
  EXPECT_FALSE(painter->isDown) << "the pause ends the stroke";
  EXPECT_FALSE(effect->activeSelf()) << "and stops the spray";
  EXPECT_TRUE(PaintedAt({0.3f, 0.5f}));
  EXPECT_FALSE(PaintedAt({0.8f, 0.5f})) << "nothing is painted to where the finger was at the pause";
  // The middle of the way from 0.3 to 0.8, which would be painted if the stroke had been drawn on
  // to the last move.
  EXPECT_FALSE(PaintedAt({0.55f, 0.5f}));
  const int painted = ChangedPixels();
  // Script frames 3 to 8, which hold the moves under the held finger, the resume and the lift. The
  // frame after the loop is frame 9, with the new press.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(ChangedPixels(), painted) << "the finger held across the resume, and its lift, paint nothing";
  EXPECT_FALSE(effect->activeSelf());
  Frame();
  EXPECT_TRUE(PaintedAt({0.5f, 0.2f})) << "a new press paints";
}

TEST_F(MousePainterTest, FastSwipeLeavesAnUnbrokenLineWhateverTheFrameRate) {
  painter->SetBrushSize(0.0625f);  // 4 of 64 pixels, so one frame's jump is many stamps long
  // Across the quad in one frame, then in eight: every texel along the way is painted.
  for (int frames : {1, 8}) {
    SCOPED_TRACE(frames);
    canvas->ResetPaint();
    const Vector2 from = ScreenOfUv({0.1f, 0.5f}), to = ScreenOfUv({0.9f, 0.5f});
    finger.Down(WindowPoint(from - tipOffset));
    // With one frame this loop does not run, and the release has to paint the whole way. With
    // eight it makes seven moves and the release paints the eighth leg.
    for (int i = 1; i < frames; ++i) finger.Move(WindowPoint(from + (to - from) * (float(i) / float(frames)) - tipOffset));
    finger.Up(WindowPoint(to - tipOffset));  // the frame the finger lifts paints the last leg
    // On 64 texels the swipe runs from 0.1 * 64 = 6.4 to 0.9 * 64 = 57.6, so the centres from 7.5
    // to 57.5 all lie on it.
    for (int x = 7; x <= 57; ++x) ASSERT_TRUE(PaintedAt({(x + 0.5f) / kTextureSize, 0.5f})) << "gap at texel " << x;
    // 0.2 below the line is about 13 texels, well outside a brush of 4.
    EXPECT_FALSE(PaintedAt({0.5f, 0.3f})) << "a line, not a smear";
  }
}

TEST_F(MousePainterTest, HeldSprayCoversTheSpotWithTheBrushColor) {
  painter->SetBrushColor(Color(1, 0.5f, 0, 0.01f));
  const Vector2 on = ScreenOfUv(kCentre) - tipOffset;
  finger.Down(WindowPoint(on));
  // At an alpha of 0.01 a single stamp hardly shows, so the colour has to build up. Rounding each
  // step to a whole byte would stop that early: with 49 still to go, a step is 0.49 and rounds to
  // nothing.
  for (int i = 0; i < 2000; ++i) finger.Move(WindowPoint(on));
  const Color32 c = PixelAtUv(kCentre);
  EXPECT_NEAR(c.r, 255, 2);
  // Half of 255 is 127.5, hence 128.
  EXPECT_NEAR(c.g, 128, 2);
  EXPECT_NEAR(c.b, 0, 2);
}

}  // namespace
}  // namespace sp::test
