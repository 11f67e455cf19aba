#pragma once
// A level played through the game as a person would: the main scene boots, Game opens the level,
// and taps (h.Tap) land on the real buttons through the input path.
#include <gtest/gtest.h>

#include <string>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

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
  // Boots to the title, then opens the workshop straight away with this request.
  bool OpenWorkshop(int goodsRan, int colorRan, int decalRan) {
    if (!h.started()) return false;
    game = App::instance()->game();
    if (!Settle()) return false;
    game->goodsRan = goodsRan;
    game->colorRan = colorRan;
    game->decalRan = decalRan;
    game->gameLevel = 1;
    game->CreateLevel(false);
    return Settle() && contentName() == "Level1";
  }
  // Frames until the scene asked for is in and has run a frame.
  bool Settle() {
    h.RunFrames(1);
    const bool ok = h.WaitForScene();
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
};

}  // namespace sp::test
