/*
 * Hands textures to a running game, lets a frame end so that the save starts, and then checks the
 * look through the game, the preferences or the file on disk. A save has two halves, the Width and
 * Height keys and a PNG written in the background. A test that looks for the file itself waits on
 * BackgroundWrites first, while a read through the game needs no wait. The later tests make writes
 * fail or plant files and sizes that cannot be used, and expect the old look or none.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/render/texture.h"
#include "platform/storage/background_writes.h"
#include "platform/storage/preferences.h"
#include "common/png_claiming.h"

namespace sp {
namespace {

struct TextureStore : ::testing::Test {
  Harness h;
  Game* game{nullptr};
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use game without
    // a null check.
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
  // Waiting first gives the check below its meaning: a write queued too early would have landed by
  // now instead of still being on its way.
  BackgroundWrites::WaitAll();
  EXPECT_FALSE(std::filesystem::exists(Skin(0))) << "nothing is written before the frame ends";
  h.RunFrames(1);
  BackgroundWrites::Wait(Skin(0));
  EXPECT_TRUE(std::filesystem::exists(Skin(0)));
  EXPECT_EQ(h.prefs().GetInt("skinTexture0Width"), 1024);
  EXPECT_EQ(h.prefs().GetInt("skinTexture0Height"), 1024);
  EXPECT_TRUE(skin->isDestroyed()) << "the store destroys what it was given";

  auto a = game->curSkinTexture();
  auto b = game->curSkinTexture();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->width(), 1024);
  // Half has no exact 8-bit value: 127/255 is 0.498 and 128/255 is 0.502, and both lie within the
  // tolerance.
  EXPECT_NEAR(a->GetPixel(10, 900).g, 0.5f, 0.01f);
}

TEST_F(TextureStore, DecorationNeedsItsNumberAndItsFile) {
  game->SaveNeckDecoration(2, Solid(512, 512, {0, 0, 1, 1}));
  h.RunFrames(1);
  EXPECT_EQ(game->curNeckDecorationIndex(), 2);
  EXPECT_NE(game->curNeckDecorationTexture(), nullptr);
  // The saved number stays in place and only the file goes, so the number alone must not produce a
  // texture.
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
  // The save is still pending here. Had it gone ahead, the width key would read 32 instead of 64.
  gone->Destroy();
  h.RunFrames(1);
  EXPECT_EQ(h.prefs().GetInt("skinTexture0Width"), 64) << "the earlier save stays";
}

TEST_F(TextureStore, APendingSaveKeepsTheCharacterItWasStartedFor) {
  game->setCurSkinTexture(Solid(16, 16, {1, 0, 0, 1}));
  // The index changes between the call and the end of the frame, so a save that looked up the
  // character only when it ran would write Skin1.png.
  game->playerIndex = 1;
  h.RunFrames(1);
  BackgroundWrites::WaitAll();
  EXPECT_TRUE(std::filesystem::exists(Skin(0)));
  EXPECT_FALSE(std::filesystem::exists(Skin(1)));
  EXPECT_EQ(game->curSkinTexture(), nullptr) << "character 1 has nothing saved";
}

// Pixels no compressor can shrink, so the file is large and its encode slow.
std::shared_ptr<Texture> Noise(int w, int hgt) {
  auto t = Texture::Create(w, hgt);
  std::vector<Color32> pixels(size_t(w) * size_t(hgt));
  uint32_t x = 12345;
  for (Color32& p : pixels) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed start value gives the same noise on
    // each run.
    x = x * 1664525u + 1013904223u;
    // The lowest byte of x is left out because the low bits of such a generator repeat quickly;
    // the lowest one merely alternates between 0 and 1.
    p = {uint8_t(x >> 24), uint8_t(x >> 16), uint8_t(x >> 8), 255};
  }
  t->SetPixels32(pixels);
  return t;
}

// The encode and the write run on a worker; a read right after the frame must not find the old file.
TEST_F(TextureStore, AReadRightAfterASaveGetsTheNewLook) {
  game->setCurSkinTexture(Solid(1024, 1024, {1, 0, 0, 1}));
  h.RunFrames(1);
  auto first = game->curSkinTexture();
  ASSERT_NE(first, nullptr) << "the file is there once a read returns";
  EXPECT_EQ(first->GetPixel(3, 3), (Color{1, 0, 0, 1}));
  for (Color c : {Color{0, 0, 1, 1}, Color{0, 1, 0, 1}}) {
    auto noisy = Noise(1024, 1024);
    // One marked pixel tells the saves apart: the first pass must not read back the red of the
    // solid look, nor the second pass the blue of the first.
    noisy->SetPixel(3, 3, c);
    game->setCurSkinTexture(noisy);
    h.RunFrames(1);
    auto read = game->curSkinTexture();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetPixel(3, 3), c);
  }
}

// While it lives, no file may grow past 256 KiB: far above the log and the preferences, far
// below a few hundred pixels square of noise. A write past it fails instead of killing.
struct FileSizeLimit {
  rlimit before{};
  void (*oldHandler)(int){nullptr};
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process. It is ignored before the limit drops, so that no write
    // on any thread can meet the limit while the signal still kills.
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, to 262144 bytes. The hard limit stays, which lets the
    // destructor raise the soft one again without privileges.
    small.rlim_cur = 256 << 10;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // Undoes the steps in reverse: the limit goes back up before the signal regains its old handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
  }
};

// A write that fails on the worker (the file may grow no further: a full disk) leaves the old
// look whole, and the next read shows it.
TEST_F(TextureStore, AFailedWriteKeepsTheOldLook) {
  game->setCurSkinTexture(Solid(512, 512, {1, 0, 0, 1}));
  h.RunFrames(1);
  // The old file must be complete before its size is taken and before the limit applies.
  BackgroundWrites::Wait(Skin(0));
  const auto oldSize = std::filesystem::file_size(Skin(0));

  {
    FileSizeLimit limit;
    // 512 x 512 pixels of three noisy bytes make 786432 bytes, three times the limit, so this
    // write cannot fit.
    game->setCurSkinTexture(Noise(512, 512));
    h.RunFrames(1);
    // The wait belongs inside the block: once the limit is lifted, a write still under way could
    // succeed.
    BackgroundWrites::Wait(Skin(0));
  }

  EXPECT_TRUE(h.Logged("Cannot write " + Skin(0)));
  EXPECT_EQ(std::filesystem::file_size(Skin(0)), oldSize);
  auto read = game->curSkinTexture();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPixel(100, 100), (Color{1, 0, 0, 1}));
  for (const auto& e : std::filesystem::directory_iterator(h.dataDir() + "/SkinTextures"))
    EXPECT_EQ(e.path().filename(), "Skin0.png") << "no temporary file is left behind";
}

// The size keys are saved before the file; until a save of another size lands, the old file
// (and its size) is still the look.
TEST_F(TextureStore, ASaveOfAnotherSizeThatHasNotLandedKeepsTheOldLook) {
  game->setCurSkinTexture(Solid(512, 512, {1, 0, 0, 1}));
  h.RunFrames(1);
  {
    FileSizeLimit limit;
    // Even this smaller picture holds 384 x 384 x 3 = 442368 bytes of noise, well over the limit.
    // The keys then say 384 while the file still holds 512.
    game->setCurSkinTexture(Noise(384, 384));
    h.RunFrames(1);
    BackgroundWrites::Wait(Skin(0));
  }
  auto old = game->curSkinTexture();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->width(), 512);
  EXPECT_EQ(old->GetPixel(100, 100), (Color{1, 0, 0, 1}));

  // The same size as the failed save, now without the limit: keys and file agree again and the new
  // look takes over.
  game->setCurSkinTexture(Solid(384, 384, {0, 1, 0, 1}));
  h.RunFrames(1);
  auto now = game->curSkinTexture();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->width(), 384);
  EXPECT_EQ(now->GetPixel(100, 100), (Color{0, 1, 0, 1}));
}

TEST_F(TextureStore, AnUndecodableFileReadsAsNone) {
  // Planted by hand, so that the read has a stored size and goes on to the file.
  h.prefs().SetInt("skinTexture0Width", 8);
  h.prefs().SetInt("skinTexture0Height", 8);
  std::filesystem::create_directories(h.dataDir() + "/SkinTextures");
  FILE* f = std::fopen(Skin(0).c_str(), "wb");
  std::fputs("not a png", f);
  std::fclose(f);
  EXPECT_EQ(game->curSkinTexture(), nullptr);
  EXPECT_TRUE(h.Logged("Skin0.png"));
}

// What may sit in a saved look's place, for a look saved as 64 x 64.
struct HostileLook {
  // Also the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*make)(const std::string& path);
  const char* logged;
};
// gtest finds this by argument type; without it a failure would print the struct's raw bytes.
void PrintTo(const HostileLook& l, std::ostream* os) { *os << l.name; }

void WritePngClaiming(const std::string& path, uint32_t width, uint32_t height) {
  const auto b = test::PngClaiming(width, height);
  // The temporary stream closes at the end of this statement, so the bytes are in the file when
  // the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The rows differ in what would go wrong if the file were simply read: an ordinary open of the
// Fifo blocks while it has no writer, the Device never ends, and HugeHeader at four bytes a pixel
// would need 1024000000 bytes.
const HostileLook kHostileLooks[] = {
    {"HugeHeader", [](const std::string& p) { WritePngClaiming(p, 16000, 16000); }, "claims 16000 x 16000 pixels, not the 64 x 64 saved"},
    {"OtherSize",
     [](const std::string& p) {
       const auto png = Texture::Create(32, 32)->EncodeToPNG();
       std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
     },
     "claims 32 x 32 pixels, not the 64 x 64 saved"},
    {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
    {"Device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, "it is not a regular file"},
    {"Directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "it is a directory"},
    // Sparse: 300 MB claimed, nothing on the disk.
    {"Huge",
     [](const std::string& p) {
       std::ofstream(p).close();
       // resize_file needs an existing file, hence the empty one made first. 300 << 20 is the
       // 314572800 that the log line must name.
       std::filesystem::resize_file(p, 300u << 20);
     },
     "it is 314572800 bytes, over the"},
};

// WithParamInterface adds only GetParam, so the fixture keeps a single Test base.
class HostileSavedLook : public TextureStore, public ::testing::WithParamInterface<HostileLook> {};

TEST_P(HostileSavedLook, KeepsTheDefaultLookWithOneLineNamingTheFile) {
  h.prefs().SetInt("skinTexture0Width", 64);
  h.prefs().SetInt("skinTexture0Height", 64);
  // Nothing may exist at this path yet, since mkfifo and create_symlink fail on a taken name. The
  // directory above it is there once the game has started.
  GetParam().make(Skin(0));
  EXPECT_EQ(game->curSkinTexture(), nullptr);
  EXPECT_TRUE(h.Logged("Skin0.png")) << "the file is named";
  EXPECT_TRUE(h.Logged(GetParam().logged));
  EXPECT_TRUE(h.Logged("the character keeps its default look"));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSavedLook, ::testing::ValuesIn(kHostileLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureStore, AStoredSizeNoTextureCanHaveIsRefusedBeforeTheFileIsRead) {
  h.prefs().SetInt("skinTexture0Width", 16000);
  h.prefs().SetInt("skinTexture0Height", 16000);
  // The file claims the same size as the keys, so a mismatch cannot be the reason for the refusal;
  // the stored size itself must be.
  WritePngClaiming(Skin(0), 16000, 16000);
  EXPECT_EQ(game->curSkinTexture(), nullptr);
  EXPECT_TRUE(h.Logged("stored size of 16000 x 16000"));
}

}  // namespace
}  // namespace sp
