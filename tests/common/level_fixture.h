#pragma once
// A level played through the game as a person would: the main scene boots, Game opens the level,
// and taps land on the real buttons through the input path.
#include <gtest/gtest.h>

#include <string>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace sp::test {

class LevelFixture {
 public:
  explicit LevelFixture(HarnessOptions options = {}) : h(options) {}

  Harness h;
  Game* game{nullptr};

  // Boots to the title, then opens level `level` (the sale scene first when `sold`).
  bool Start(int level, bool sold, int playerIndex = 0) {
    if (!h.started()) return false;
    game = App::instance()->game();
    if (!Settle()) return false;
    game->playerIndex = playerIndex;
    game->gameLevel = level;
    game->CreateLevel(sold);
    return Settle();
  }
  // Frames until the loading screen is down and the content scene has run a frame.
  bool Settle() {
    SceneLoader* loader = App::instance()->sceneLoader();
    h.RunFrames(1);
    const bool ok = h.RunUntil([&] { return !loader->sceneObject().activeSelf(); }, 600);
    h.RunFrames(2);
    return ok;
  }
  Scene* content() const {
    SceneLoader* loader = App::instance()->sceneLoader();
    return loader->curScene ? loader->curScene.get() : nullptr;
  }
  std::string contentName() const { return content() ? content()->name() : ""; }
  SceneObject* Find(const std::string& path) const { return content() ? content()->Find(path) : nullptr; }
  template <class T> T* Get(const std::string& path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Shown(const std::string& path) const {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  Vector2 Middle(const std::string& path) const {
    SceneObject* o = Find(path);
    auto* r = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!r) return {-1, -1};
    Vector3 c[4];
    r->GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  }
  // The painting controls a step shows: painter, each tool with its palette, reset beside undo, previous.
  void ExpectControls(bool painterOn, bool painter, bool spray, bool pen, bool reset, bool prev) const {
    const std::string ctl = "Canvas/Safe/Controls/";
    EXPECT_EQ(painterOn, painter);
    EXPECT_EQ(Shown(ctl + "SprayList"), spray);
    EXPECT_EQ(Shown("Canvas/Safe/SprayCan"), spray);
    EXPECT_EQ(Shown(ctl + "PenList"), pen);
    EXPECT_EQ(Shown("Canvas/Safe/Pen"), pen);
    EXPECT_EQ(Shown(ctl + "ResetButton"), reset);
    EXPECT_EQ(Shown(ctl + "UndoButton"), reset) << "undo sits beside reset";
    EXPECT_EQ(Shown(ctl + "PrevButton"), prev);
  }
  // A tap in the middle of a UI element; false when the element is missing or hidden.
  bool Tap(const std::string& path) {
    if (!Shown(path)) return false;
    h.TapAt(Middle(path));
    h.RunFrames(1);
    return true;
  }
};

}  // namespace sp::test
