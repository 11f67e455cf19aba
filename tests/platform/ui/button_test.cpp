/*
 * Drives a simulated finger over the UI and checks what a Button reports: its down, up and click
 * events, its tint and the event system's current selection. The fixture puts one button at known
 * window pixels and counts its events. The cases look at the results right after a finger call,
 * which works because such a call also runs the frames that handle it; input fed by hand needs a
 * Step or a later finger call.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sp {
namespace {

class ButtonTap : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // 400 x 200 canvas units at (300, 800): window pixels (150, 460) to (350, 560).
    image = Box("Play", {300, 800}, {400, 200}, Color(1, 1, 1, 1));
    button = image->sceneObject().AddComponent<Button>();
    button->onClick.Add(this, [this] { ++clicks; });
    button->onPointerDown.Add(this, [this] { ++downs; });
    button->onPointerUp.Add(this, [this] { ++ups; });
  }
  Image* image{nullptr};
  Button* button{nullptr};
  int clicks{0}, downs{0}, ups{0};
};

TEST_F(ButtonTap, ATapOnTheButtonClicksAndSelectsIt) {
  // (250, 510) is the middle of the button's window pixels.
  finger.Tap(At(250, 510));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button->sceneObject());
}

TEST_F(ButtonTap, ATapBesideItDoesNotClickAndClearsTheSelection) {
  finger.Tap(At(250, 510));
  // Both taps miss: y 440 lies 20 pixels above the top edge at 460, and x 100 lies 50 left of the
  // edge at 150. The one click counted is from the first tap.
  finger.Tap(At(250, 440));
  finger.Tap(At(100, 510));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTap, PressingAndReleasingElsewhereRaisesUpButNoClick) {
  finger.Down(At(250, 510));
  EXPECT_TRUE(button->pressed());
  EXPECT_NE(image->tint(), Color(1, 1, 1, 1)) << "the pressed tint shows while held";
  // The release far outside still goes to the button that took the press, so it raises up, but a
  // click needs the lift over the button.
  finger.Move(At(500, 60));
  finger.Up(At(500, 60));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(image->tint(), Color(1, 1, 1, 1));
}

TEST_F(ButtonTap, APressThePauseCutsLetsGoWithoutAClickAndTheHeldFingerClicksNothing) {
  for (bool resumeWhileHeld : {true, false}) {
    SCOPED_TRACE(resumeWhileHeld ? "lifted after the resume" : "lifted in the background");
    // Both rounds use the same button, so the counts start again at zero.
    clicks = downs = ups = 0;
    finger.Down(At(250, 510));
    Input::Feed({InputEvent::Kind::Pause});
    Step();
    EXPECT_EQ(ups, 1) << "the button lets go at the pause";
    EXPECT_FALSE(button->pressed());
    if (resumeWhileHeld) Input::Feed({InputEvent::Kind::Resume});
    finger.Move(At(260, 510));
    finger.Up(At(260, 510));
    if (!resumeWhileHeld) Input::Feed({InputEvent::Kind::Resume});
    EXPECT_EQ(clicks, 0) << "a lift over the button after the pause is no click";
    EXPECT_EQ(ups, 1);
    finger.Tap(At(250, 510));
    EXPECT_EQ(clicks, 1) << "the next tap is a new press";
    // The press that was cut and the new tap make two; the held finger adds none after the resume.
    EXPECT_EQ(downs, 2);
  }
}

TEST_F(ButtonTap, ANonInteractableButtonIgnoresTheTap) {
  button->setInteractable(false);
  finger.Tap(At(250, 510));
  EXPECT_EQ(clicks + downs + ups, 0);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  EXPECT_LT(image->tint().a, 1.0f) << "disabled tint";
}

TEST_F(ButtonTap, TheTopmostElementTakesThePointer) {
  // A label drawn on top that takes no hits lets the tap through; a panel that does, blocks it.
  auto* label = Element("Label", {0, 0}, {400, 200}, &image->sceneObject())->AddComponent<Text>();
  label->setText("Play");
  label->setRaycastTarget(false);
  finger.Tap(At(250, 510));
  EXPECT_EQ(clicks, 1);
  // The panel covers the canvas and is drawn later. That it is mostly transparent does not matter:
  // it still takes the tap.
  Box("Cover", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.3f));
  finger.Tap(At(250, 510));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(ButtonTap, AHiddenButtonTakesNoTaps) {
  image->sceneObject().SetActive(false);
  finger.Tap(At(250, 510));
  EXPECT_EQ(clicks, 0);
}

// What a painting behaviour sees in its OnFrame on the frame of the press.
class SelectionProbe : public Behaviour {
 public:
  bool sawPress{false};
  // Starts as null, which also means nothing selected; sawPress tells whether the probe saw a
  // press at all.
  SceneObject* selectedAtPress{nullptr};
 protected:
  void OnFrame() override {
    if (!Input::pointerDown()) return;
    sawPress = true;
    selectedAtPress = EventSystem::currentSelectedGameObject();
  }
};

TEST_F(ButtonTap, TheSelectionIsKnownBeforeBehavioursRunOnThePressFrame) {
  auto* probe = SceneObject::Create("Probe")->AddComponent<SelectionProbe>();
  Step();
  finger.Down(At(250, 510));
  EXPECT_TRUE(probe->sawPress);
  EXPECT_EQ(probe->selectedAtPress, &button->sceneObject());
  finger.Up(At(250, 510));
  finger.Down(At(500, 860));
  // The first press left the button here, so a null proves that the probe ran again on the second
  // one.
  EXPECT_EQ(probe->selectedAtPress, nullptr) << "a press on the scene clears it before behaviours look";
}

TEST_F(ButtonTap, ClickHandlersMayHideOrDestroyTheButton) {
  // Added after the counting handler, so the button is destroyed while its own click is still
  // being raised.
  button->onClick.Add(this, [this] { SceneObject::DestroyNow(&image->sceneObject()); });
  finger.Tap(At(250, 510));
  EXPECT_EQ(clicks, 1);
  // One more frame must pass without anything reaching for the destroyed button.
  Step();
}

}  // namespace
}  // namespace sp
