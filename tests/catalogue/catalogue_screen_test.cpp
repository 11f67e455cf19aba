// The icon strip and the video tile of the CatalogueCheck scene over the sample catalogue, played
// through the real input path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "catalogue/more_games_manager.h"
#include "catalogue/more_games_sever.h"
#include "catalogue/more_games_video.h"
#include "common/harness.h"
#include "common/loopback_server.h"
#include "catalogue/catalogue_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/files.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/video/video_player.h"
#include "platform/sdk/scripted_store_services.h"
#include "services/analytics_manager.h"

namespace sp {
namespace {

// Runs the CatalogueCheck scene in the harness and drives it with taps, held presses and frame
// steps. Find walks the loaded scenes and returns the first component of the asked type, or null;
// the tests use it to reach the strip and the tile, and CenterOf to aim the finger. Tests on the
// CatalogueScreen fixture get a new harness with the sample catalogue; the last two build their
// own, because the catalogue address has to be in the options before the harness is made.
template <class T> T* Find() {
  for (auto& scene : SceneManager::current()->scenes())
    for (auto& root : scene->roots())
      if (auto* t = root->template GetComponentInChildren<T>(true)) return t;
  return nullptr;
}

// The object must carry a RectTransform. A rectangle at x 100 with width 40 gives 120, in screen
// coordinates, which callers pass through WindowPoint before tapping.
Vector2 CenterOf(const SceneObject& o) {
  const Rect r = o.GetComponent<RectTransform>()->screenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

std::vector<std::string> Names(const std::vector<GameItem>& items) {
  std::vector<std::string> out;
  for (auto& g : items) out.push_back(g.name);
  return out;
}

class CatalogueScreen : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests can use strip and tile
  // without checking them.
  void SetUp() override {
    HarnessOptions o;
    o.scene = "CatalogueCheck";
    o.seed = 3;
    harness = std::make_unique<Harness>(o);
    ASSERT_TRUE(harness->started()) << harness->error();
    strip = Find<MoreGamesManager>();
    tile = Find<MoreGamesVideo>();
    ASSERT_TRUE(strip && tile);
  }
  // Waits for exactly n icons and gives up with false after 60 frames.
  bool RunUntilIcons(size_t n) { return harness->RunUntil([&] { return strip->icons().size() == n; }, 60); }
  std::unique_ptr<Harness> harness;
  // Both pointers belong to the scene and are good only as long as the harness lives.
  MoreGamesManager* strip{nullptr};
  MoreGamesVideo* tile{nullptr};
};

TEST_F(CatalogueScreen, TheStripShowsEveryOtherGameInANewOrderEachTimeItIsShown) {
  ASSERT_TRUE(RunUntilIcons(6));  // seven games, this one left out
  const auto first = Names(strip->displayOrder());
  EXPECT_EQ(std::count(first.begin(), first.end(), "game"), 0);
  // Holding the textures keeps the objects reachable after the strip has dropped its icons, so
  // isDestroyed can still be asked.
  std::vector<std::shared_ptr<Texture>> old;
  for (auto& icon : strip->icons()) old.push_back(icon.texture);

  strip->sceneObject().SetActive(false);
  EXPECT_TRUE(strip->icons().empty());
  for (auto& t : old) EXPECT_TRUE(t->isDestroyed());
  strip->sceneObject().SetActive(true);  // the catalogue is known: built at once from the cache
  // No frame runs in between, so the icons must have been built inside SetActive.
  EXPECT_EQ(strip->icons().size(), 6u);
  auto second = Names(strip->displayOrder());
  EXPECT_NE(second, first);
  // The sorted copies must match: a new order may move games but not lose or repeat one.
  auto a = first, b = second;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST_F(CatalogueScreen, TappingAnIconOpensItsStorePageAndLogsItsFileName) {
  ASSERT_TRUE(RunUntilIcons(6));
  harness->RunFrames(1);  // laid out
  // index refers to displayOrder, not to the place in icons(), so the game is looked up through
  // it.
  const auto& icon = strip->icons()[1];
  const GameItem& game = strip->displayOrder()[size_t(icon.index)];
  harness->Tap(WindowPoint(CenterOf(*icon.object)));
  EXPECT_TRUE(harness->Logged("Store page of " + game.id + " requested (platform 1)"));
  // The SDK takes no dots in a name, so "ad_x.png" is sent in its valid form.
  const std::string event = AnalyticsManager::SentEventName("ad_" + game.imgURL.substr(game.imgURL.rfind('/') + 1));
  const auto& events = harness->services().analytics->events;
  EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;
}

TEST_F(CatalogueScreen, HoldingAScrollButtonMovesTheStripUntilItsEnd) {
  ASSERT_TRUE(RunUntilIcons(6));
  auto* scroll = strip->m_scrollRect.get();
  ASSERT_EQ(strip->m_scrollButtons.size(), 2u);
  SceneObject* right = &strip->m_scrollButtons[1]->sceneObject();
  harness->finger().Down(WindowPoint(CenterOf(*right)));
  EXPECT_EQ(strip->scrollDirection(), -1);
  harness->RunFrames(1);
  EXPECT_LT(scroll->velocity().x, 0);
  // Jumps to the end with the button still held. Stopping the movement clears the speed left from
  // before, so a non-zero velocity after the next frame would come from the button.
  scroll->setHorizontalNormalizedPosition(1);
  scroll->StopMovement();
  harness->RunFrames(1);
  EXPECT_EQ(scroll->velocity().x, 0);  // already at the end
  harness->finger().Up(WindowPoint(CenterOf(*right)));
  EXPECT_EQ(strip->scrollDirection(), 0);
}

TEST_F(CatalogueScreen, IconsStillComingForAHiddenStripAreDropped) {
  ASSERT_TRUE(RunUntilIcons(6));
  strip->sceneObject().SetActive(false);
  std::filesystem::remove_all(MoreGamesSever::instance()->savePath() + "/MoreGamesImgs");
  std::filesystem::create_directories(MoreGamesSever::instance()->savePath() + "/MoreGamesImgs");
  strip->sceneObject().SetActive(true);  // every icon now comes from the server, one a frame
  EXPECT_TRUE(strip->icons().empty());
  // Long enough for an icon to arrive, short enough for others to be outstanding, so the strip is
  // hidden in the middle of loading.
  harness->RunFrames(2);
  ASSERT_FALSE(strip->icons().empty());
  strip->sceneObject().SetActive(false);
  // Gives the outstanding icons time to come in; none may be added to the hidden strip, neither to
  // its records nor to the scene objects under the list.
  harness->RunFrames(8);
  EXPECT_TRUE(strip->icons().empty());
  EXPECT_EQ(strip->m_listContent->sceneObject().children().size(), 0u);
}

TEST_F(CatalogueScreen, TheTilePlaysAVideoAndATapOpensThatGame) {
  ASSERT_TRUE(harness->RunUntil([&] { return tile->m_video->isPlaying(); }, 30));
  const std::string id = tile->gameId();
  // Takes the part after the last slash. Without a slash rfind returns npos, npos + 1 wraps to 0,
  // and the whole string is used.
  const std::string file = tile->videoPath().substr(tile->videoPath().rfind('/') + 1);
  EXPECT_NE(id, "com.sprayshop.game");
  harness->Tap(WindowPoint(CenterOf(tile->sceneObject())));
  EXPECT_TRUE(harness->Logged("Store page of " + id + " requested"));
  const auto& events = harness->services().analytics->events;
  EXPECT_NE(std::find(events.begin(), events.end(), AnalyticsManager::SentEventName("ad_" + file)), events.end()) << file;
}

TEST_F(CatalogueScreen, HidingTheTileStopsItAndShowingItPlaysTheNextVideo) {
  ASSERT_TRUE(harness->RunUntil([&] { return tile->m_video->isPlaying(); }, 30));
  tile->sceneObject().SetActive(false);
  EXPECT_FALSE(tile->m_video->isPlaying());
  harness->RunFrames(2);  // the next video is drawn and fetched meanwhile
  tile->sceneObject().SetActive(true);
  ASSERT_TRUE(harness->RunUntil([&] { return tile->m_video->isPlaying(); }, 30));
  EXPECT_EQ(tile->m_video->url(), tile->videoPath());
}

// A catalogue as long as the cap allows: the strip holds icons only near what is in view.
TEST(CatalogueScreenLong, OnlyTheSlotsNearTheViewHoldIconsWhereverTheStripIsScrolled) {
  // Declared before the harness so that it is destroyed after it and still answers while the game
  // shuts down.
  test::LoopbackServer server;
  ASSERT_TRUE(server.ok());
  std::string catalogue = "{\"updated\":2,\"moreGamesList\":[";
  for (int i = 0; i < 200; ++i) {
    // Doubled braces give a single brace in fmt. Entry 0 gets no comma in front and the rest do,
    // which keeps the JSON valid.
    catalogue += fmt::format("{}{{\"id\":\"com.test.g{}\",\"imgURL\":\"imgs/g{}.png\"}}", i ? "," : "", i, i);
    server.SetFile(fmt::format("/app/imgs/g{}.png", i), test::SmallPng());
  }
  server.SetFile("/app/jsons/android.json", catalogue + "]}");
  HarnessOptions o;
  o.scene = "CatalogueCheck";
  o.seed = 3;
  o.catalogueUrl = server.base() + "/app/";
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  auto* strip = Find<MoreGamesManager>();
  ASSERT_TRUE(strip);
  ASSERT_TRUE(h.RunUntil([&] { return strip->displayOrder().size() == 200 && !strip->icons().empty(); }, 400));
  h.RunFrames(10);
  auto indexes = [&] {
    std::vector<int> out;
    for (auto& icon : strip->icons()) out.push_back(icon.index);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto near = indexes();
  ASSERT_FALSE(near.empty());
  EXPECT_EQ(near.front(), 0);
  EXPECT_LT(near.size(), 40u);
  // With the first index 0, a run without gaps ends at size - 1: slots 0 to 11 make 12 icons, and
  // if slot 5 were missing, 11 icons would face 12.
  EXPECT_EQ(near.back() + 1, int(near.size()));  // the first slots, each with its icon

  strip->m_scrollRect->setHorizontalNormalizedPosition(1);
  strip->m_scrollRect->StopMovement();
  ASSERT_TRUE(h.RunUntil([&] { auto i = indexes(); return !i.empty() && i.back() == 199; }, 60));
  auto far = indexes();
  EXPECT_LT(far.size(), 40u);
  EXPECT_GT(far.front(), 150);  // those at the start are gone with their textures
  // Dropped icons must also leave the scene, not just the strip's records.
  EXPECT_EQ(strip->m_listContent->sceneObject().children().size(), far.size());
}

TEST(CatalogueScreenWithoutVideos, TheTilePlaysNothingAndIgnoresTaps) {
  test::TempDir dir;
  const std::string root = dir.path();
  std::filesystem::create_directories(root + "/app/jsons");
  std::filesystem::create_directories(root + "/app/imgs");
  std::filesystem::copy_file(std::string(SPRAYSHOP_ASSET_DIR) + "/catalogue/app/imgs/jelly_jump.png", root + "/app/imgs/j.png",
                             std::filesystem::copy_options::overwrite_existing);
  Files::WriteText(root + "/app/jsons/android.json", R"({"updated":1,"moreGamesList":[{"id":"com.test.j","imgURL":"imgs/j.png","videoURL":null}]})");
  HarnessOptions o;
  o.scene = "CatalogueCheck";
  o.catalogueUrl = "file://" + root + "/app/";
  Harness h(o);
  ASSERT_TRUE(h.started());
  h.RunFrames(10);
  auto* tile = Find<MoreGamesVideo>();
  EXPECT_FALSE(tile->m_video->isPlaying());
  h.Tap(WindowPoint(CenterOf(tile->sceneObject())));
  // Searched without a game id, so a request for any store page would count.
  EXPECT_FALSE(h.Logged("Store page of"));
  // Shows that the catalogue did load, so the quiet tile is due to the missing video and not to a
  // failed start.
  EXPECT_EQ(Find<MoreGamesManager>()->icons().size(), 1u);
}

}  // namespace
}  // namespace sp
