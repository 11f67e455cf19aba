#pragma once
// The game booted headless (App, Game, audio, the title), plus a small screen scene written by
// the test and loaded on top, the way a level scene carries its screens.
#include <gtest/gtest.h>

#include <string>

#include "common/harness.h"
#include "common/test_scenes.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace sp::test {

// Frames until the loading screen is down and the content scene has had its first frames.
inline bool Settle(Harness& h) {
  h.RunFrames(1);
  if (!h.WaitForScene()) return false;
  h.RunFrames(2);
  return true;
}

struct ScreenFixture : ::testing::Test {
  Harness h;
  Game* game{nullptr};
  Scene* scene{nullptr};

  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    game = App::instance()->game();
    ASSERT_TRUE(Settle(h));
  }
  // A canvas named "Canvas" holding `children` (a JSON array of objects).
  void LoadScreens(const std::string& children) {
    scene = m_scenes.Load("Screens", R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas", "m_referenceResolution": [1080, 1920], "m_matchWidthOrHeight": 0.5},
        {"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]}],
        "children": )" + children + "}]}");
    ASSERT_NE(scene, nullptr) << "the fixture scene did not load";
  }
  SceneObject* Find(const std::string& path) const { return scene ? scene->Find(path) : nullptr; }
  template <class T> T* Get(const std::string& path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Show(const std::string& path) { Find(path)->SetActive(true); }

 private:
  TestScenes m_scenes{};
};

}  // namespace sp::test
