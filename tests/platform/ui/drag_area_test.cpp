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
    // 400 x 200 canvas units at (300, 800): screen pixels (150, 400) to (350, 500).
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
  Input::FeedPress({250, 450});
  Step();
  EXPECT_EQ(*calls, std::vector<std::string>{"Say(down)"});
  Input::FeedMove({500, 100});
  Step();
  EXPECT_EQ(calls->size(), 1u) << "held off the area: still its press";
  Input::FeedRelease({500, 100});
  Step();
  EXPECT_EQ(*calls, (std::vector<std::string>{"Say(down)", "Say(up)"}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr) << "an area is not a selectable button";
}

TEST_F(DragAreaPointer, APressBesideItCallsNothing) {
  Tap({100, 450});
  Drag({100, 450}, {250, 450}, 3);
  EXPECT_TRUE(calls->empty()) << "a release over the area does not belong to it";
}

}  // namespace
}  // namespace sp
