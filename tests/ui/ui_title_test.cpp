/*
 * Starts the whole app in a harness, waits for the title scene to settle, then checks paging,
 * saved looks, taps and the way into a level. The tests change state through the game object or
 * the title's own calls and read the result from the scene tree. Objects are looked up again in
 * the current scene at each use, because going to the title or a level loads a scene; a wait for
 * it to settle comes before the next lookup.
 */
#include "ui/ui_title.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/harness.h"
#include "ui/screen_fixture.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sp {
namespace {

// Depth-first search that tests the root itself, then each child's subtree in order, and returns
// the first match or null. It reaches nodes inside a model without spelling out the path to them.
SceneObject* FindNamed(SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (auto& c : root.children())
    if (SceneObject* f = FindNamed(*c, name)) return f;
  return nullptr;
}

struct Title : ::testing::Test {
  Harness h;
  Game* game{nullptr};
  SceneLoader* loader{nullptr};

  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    game = App::instance()->game();
    loader = App::instance()->sceneLoader();
    ASSERT_TRUE(Settle());
  }
  bool Settle() { return test::Settle(h); }
  SceneObject* Find(const std::string& path) const { return loader->curScene->Find(path); }
  // Valid only while the title scene is current, since the result of Find is used without a null
  // check.
  UITitle* title() const { return Find("Title")->GetComponent<UITitle>(); }
  // Samples one pixel of the first "Body" found under the player. A main texture that is absent or
  // not a Texture gives transparent black.
  Color BodyColor(const std::string& player) const {
    SceneObject* body = FindNamed(*Find("Players/" + player), "Body");
    auto texture = std::dynamic_pointer_cast<Texture>(body->GetComponent<Renderer>()->material()->mainTexture());
    return texture ? texture->GetPixel(3, 3) : Color{0, 0, 0, 0};
  }
};

TEST_F(Title, PagesWrapBothWaysAndThePlaceholderPageHidesTheCharacterControls) {
  struct Step {
    std::function<void(UITitle&)> turn;
    int page;
  };
  // The steps build on each other from page 0: Prev goes to 3, Next wraps to 0, Next goes to 1. A
  // page past the end lands on the first, so 7 gives 0 and not 7 % 4 = 3, and -1 lands on the
  // last.
  const Step steps[] = {{[](UITitle& t) { t.Prev(); }, 3}, {[](UITitle& t) { t.Next(); }, 0}, {[](UITitle& t) { t.Next(); }, 1},
                        {[](UITitle& t) { t.setPage(7); }, 0}, {[](UITitle& t) { t.setPage(-1); }, 3}};
  const char* pages[] = {"Players/Player0", "Players/Player1", "Players/Player2", "Players/Placeholder"};
  for (const Step& s : steps) {
    s.turn(*title());
    const bool placeholder = s.page == 3;
    EXPECT_EQ(title()->page(), s.page);
    EXPECT_EQ(game->playerIndex, s.page);
    EXPECT_EQ(Find("Title/Tips")->activeSelf(), placeholder) << s.page;
    EXPECT_EQ(Find("Title/Reset")->activeSelf(), !placeholder) << s.page;
    EXPECT_EQ(Find("Title/Level0")->activeSelf(), !placeholder) << s.page;
    EXPECT_EQ(Find("Title/Level1")->activeSelf(), !placeholder) << s.page;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Find(pages[i])->activeSelf(), i == s.page) << pages[i] << " on page " << s.page;
  }
}

TEST_F(Title, EveryPageWearsItsOwnCharactersSavedLook) {
  // The look setters below act on the character at playerIndex, so it is chosen first.
  game->playerIndex = 1;
  game->setCurNeckDecorationIndex(2);
  auto red = Texture::Create(16, 16);
  red->Fill({1, 0, 0, 1});
  game->setCurSkinTexture(red);
  h.RunFrames(1);  // saved at the end of the frame
  // Back to the first character before the scene loads, so the title opens on page 0 and Player1's
  // look has to come from what was saved.
  game->playerIndex = 0;
  game->ToTitle();
  ASSERT_TRUE(Settle());

  EXPECT_NE(BodyColor("Player0"), Color(1, 0, 0, 1)) << "the first page keeps its own, unpainted look";
  EXPECT_FALSE(FindNamed(*Find("Players/Player0"), "NeckDecoration2")->activeSelf());
  title()->setPage(1);
  h.RunFrames(1);
  EXPECT_EQ(BodyColor("Player1"), Color(1, 0, 0, 1));
  for (const char* model : {"Idle0", "Idle1", "Idle2", "Hit"})
    EXPECT_TRUE(FindNamed(*Find(std::string("Players/Player1/") + model), "NeckDecoration2")->activeSelf()) << "every status's model wears it: " << model;
  title()->setPage(0);
  EXPECT_NE(BodyColor("Player0"), Color(1, 0, 0, 1)) << "turning back keeps each page's own look";

  title()->setPage(1);
  // This call only opens the confirmation; the reset happens once Yes is tapped. A decoration
  // index of -1 then means that none is worn.
  title()->ResetPlayer();
  h.RunFrames(1);
  ASSERT_TRUE(h.Tap("Screens/ResetConfirm/Card/Yes"));  // a reset asks first
  h.RunFrames(1);
  EXPECT_EQ(game->curNeckDecorationIndex(), -1);
  EXPECT_NE(BodyColor("Player1"), Color(1, 0, 0, 1));
  auto saved = game->curSkinTexture();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->GetPixel(3, 3), Color(1, 0, 0, 1)) << "the unpainted skin was saved";
}

// The first tap must turn the page and leave the status alone. The second lands on the character
// of page 1, which is why Player1's models are checked.
TEST_F(Title, ATapOnAButtonTurnsThePageWithoutPokingTheCharacter) {
  ASSERT_TRUE(h.Tap("Title/Next"));
  h.RunFrames(2);
  EXPECT_EQ(title()->page(), 1);
  EXPECT_NE(title()->status(), PlayerStatus::Status::Hit);

  ASSERT_TRUE(h.Tap(At(270, 660)));  // on the character, away from every control
  h.RunFrames(1);
  EXPECT_EQ(title()->status(), PlayerStatus::Status::Hit);
  EXPECT_TRUE(Find("Players/Player1/Hit")->activeSelf()) << "the hit has its own model, as in the levels";
  EXPECT_FALSE(Find("Players/Player1/Idle0")->activeSelf());
}

TEST_F(Title, TheSecondLevelButtonOpensTheSaleScene) {
  ASSERT_TRUE(h.Tap("Title/Level1"));
  ASSERT_TRUE(Settle());
  // Levels count from zero, so the second button gives level 1.
  EXPECT_EQ(game->gameLevel, 1);
  EXPECT_EQ(loader->curScene->name(), "LevelSoldCG");
}

}  // namespace
}  // namespace sp
