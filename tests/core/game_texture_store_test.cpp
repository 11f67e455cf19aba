#include <gtest/gtest.h>

#include <filesystem>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/render/texture.h"
#include "platform/storage/preferences.h"

namespace sp {
namespace {

struct TextureStore : ::testing::Test {
  Harness h;
  Game* game{nullptr};
  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    h.RunFrames(1);
    game = App::instance()->game();
    // The title picks its first page (and so playerIndex) on its first frame; let that pass first.
    ASSERT_TRUE(h.WaitForScene("UI"));
    h.RunFrames(2);
  }
  static std::shared_ptr<Texture> Solid(int w, int hgt, Color c) {
    auto t = Texture::Create(w, hgt);
    t->Fill(c);
    return t;
  }
  std::string Skin(int p) const { return h.dataDir() + "/SkinTextures/Skin" + std::to_string(p) + ".png"; }
};

TEST_F(TextureStore, CreatesItsDirectories) {
  EXPECT_TRUE(std::filesystem::is_directory(h.dataDir() + "/SkinTextures"));
  EXPECT_TRUE(std::filesystem::is_directory(h.dataDir() + "/DecorationTextures"));
  EXPECT_EQ(game->savePath, h.dataDir());
}

TEST_F(TextureStore, NothingSavedReadsAsNone) {
  EXPECT_EQ(game->curSkinTexture(), nullptr);
  EXPECT_EQ(game->curNeckDecorationIndex(), -1);
  EXPECT_EQ(game->curHeadDecorationIndex(), -1);
  EXPECT_EQ(game->curNeckDecorationTexture(), nullptr);
}

TEST_F(TextureStore, SavesAtTheEndOfTheFrameAndReadsBackNewTextures) {
  auto skin = Solid(1024, 1024, {1, 0.5f, 0, 1});
  game->setCurSkinTexture(skin);
  EXPECT_FALSE(std::filesystem::exists(Skin(0))) << "nothing is written before the frame ends";
  h.RunFrames(1);
  EXPECT_TRUE(std::filesystem::exists(Skin(0)));
  EXPECT_EQ(h.prefs().GetInt("skinTexture0Width"), 1024);
  EXPECT_EQ(h.prefs().GetInt("skinTexture0Height"), 1024);
  EXPECT_TRUE(skin->isDestroyed()) << "the store destroys what it was given";

  auto a = game->curSkinTexture();
  auto b = game->curSkinTexture();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->width(), 1024);
  EXPECT_NEAR(a->GetPixel(10, 900).g, 0.5f, 0.01f);
}

TEST_F(TextureStore, DecorationNeedsItsNumberAndItsFile) {
  game->SaveNeckDecoration(2, Solid(512, 512, {0, 0, 1, 1}));
  h.RunFrames(1);
  EXPECT_EQ(game->curNeckDecorationIndex(), 2);
  EXPECT_NE(game->curNeckDecorationTexture(), nullptr);
  std::filesystem::remove(h.dataDir() + "/DecorationTextures/Neck0.png");
  EXPECT_EQ(game->curNeckDecorationTexture(), nullptr);

  game->SaveHeadDecoration(-1, nullptr);  // a character without a head decoration
  h.RunFrames(1);
  EXPECT_FALSE(h.prefs().HasKey("headDecorationTexture0Width"));
  EXPECT_EQ(game->curHeadDecorationTexture(), nullptr);
}

TEST_F(TextureStore, ATextureDestroyedBeforeTheFrameEndsSavesNothing) {
  game->setCurSkinTexture(Solid(64, 64, {1, 1, 1, 1}));
  h.RunFrames(1);
  auto gone = Solid(32, 32, {0, 0, 0, 1});
  game->setCurSkinTexture(gone);
  gone->Destroy();
  h.RunFrames(1);
  EXPECT_EQ(h.prefs().GetInt("skinTexture0Width"), 64) << "the earlier save stays";
}

TEST_F(TextureStore, APendingSaveKeepsTheCharacterItWasStartedFor) {
  game->setCurSkinTexture(Solid(16, 16, {1, 0, 0, 1}));
  game->playerIndex = 1;
  h.RunFrames(1);
  EXPECT_TRUE(std::filesystem::exists(Skin(0)));
  EXPECT_FALSE(std::filesystem::exists(Skin(1)));
  EXPECT_EQ(game->curSkinTexture(), nullptr) << "character 1 has nothing saved";
}

TEST_F(TextureStore, AnUndecodableFileReadsAsNone) {
  h.prefs().SetInt("skinTexture0Width", 8);
  h.prefs().SetInt("skinTexture0Height", 8);
  std::filesystem::create_directories(h.dataDir() + "/SkinTextures");
  FILE* f = std::fopen(Skin(0).c_str(), "wb");
  std::fputs("not a png", f);
  std::fclose(f);
  EXPECT_EQ(game->curSkinTexture(), nullptr);
  EXPECT_TRUE(h.Logged("Skin0.png"));
}

}  // namespace
}  // namespace sp
