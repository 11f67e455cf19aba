// A drag area takes the press without being a button; the release goes back to it wherever the
// finger is let go, so a held control that wanders off still ends.
#include "platform/ui/drag_area.h"

#include <gtest/gtest.h>

#include "common/test_scenes.h"
#include "platform/ui/ui_components.h"
#include "ui_fixture.h"

namespace sp {
namespace {

class DragAreaPointer : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RegisterUIComponents();
    test::Recorder::Register();
    // 400 x 200 canvas units at (300, 800): window pixels (150, 460) to (350, 560).
    Scene* s = scenes.Load("Area", R"({"objects": [
      {"name": "Level", "components": [{"type": "Recorder"}]},
      {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1]}],
       "children": [{"name": "Rotate", "components": [
         {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [0, 0], "m_pivot": [0, 0],
          "m_sizeDelta": [400, 200], "m_anchoredPosition": [300, 800]},
         {"type": "Image", "m_color": "#FFFFFF00"},
         {"type": "DragArea", "onPointerDown": [{"target": "Level", "call": "Recorder.Say", "arg": "down"}],
                              "onPointerUp": [{"target": "Level", "call": "Recorder.Say", "arg": "up"}]}]}]}]})");
    ASSERT_NE(s, nullptr);
    calls = &s->Find("Level")->GetComponent<test::Recorder>()->calls;
  }
  test::TestScenes scenes;
  std::vector<std::string>* calls{nullptr};
};

TEST_F(DragAreaPointer, TheReleaseGoesToTheAreaThatTookThePressWhereverItIs) {
  finger.Down(At(250, 510));
  EXPECT_EQ(*calls, std::vector<std::string>{"Say(down)"});
  finger.Move(At(500, 860));
  EXPECT_EQ(calls->size(), 1u) << "held off the area: still its press";
  finger.Up(At(500, 860));
  EXPECT_EQ(*calls, (std::vector<std::string>{"Say(down)", "Say(up)"}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr) << "an area is not a selectable button";
}

TEST_F(DragAreaPointer, APressBesideItCallsNothing) {
  finger.Tap(At(100, 510));
  finger.Drag({At(100, 510), At(250, 510)}, 3);
  EXPECT_TRUE(calls->empty()) << "a release over the area does not belong to it";
}

}  // namespace
}  // namespace sp
