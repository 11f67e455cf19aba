/*
 * Checks how a level's photo gets its file name, is written as a PNG and is copied to the pictures
 * folder, and what the player is told when a step fails. The fixture builds a small end screen
 * holding a known picture, and each test starts a save, runs frames until saving() turns false,
 * then reads the toast, the folders and the log. The pictures folder is a process-wide override,
 * so SetUp resets it before each test.
 */
#include "ui/photo_saver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/clock.h"
#include "platform/device/device.h"
#include "platform/render/texture.h"
#include "platform/storage/files.h"
#include "common/temp_dir.h"
#include "platform/ui/text.h"
#include "ui/screen_fixture.h"
#include "ui/ui_level_end.h"

namespace sp {
namespace {

TEST(PhotoName, IsTheClocksDateAndTimeWithANumberWhenTaken) {
  test::TempDir dir;
  const std::int64_t t = *Clock::ParseIso8601("2026-12-23T10:04:05Z");
  const char* expected[] = {"photo_2026-12-23_10-04-05.png", "photo_2026-12-23_10-04-05-2.png", "photo_2026-12-23_10-04-05-3.png"};
  for (const char* name : expected) {
    EXPECT_EQ(PhotoSaver::FreeName(dir.path(), t), name);
    // Creating the file makes the name taken for the next round: the plain name first, then -2,
    // then -3.
    std::ofstream(dir / name) << "taken";
  }
}

// The end screen and its toast both start inactive, so a toast seen later was switched on by the
// saver. The saver finds its screen, toast and text by their scene paths.
const char* kEnd = R"([
  {"name": "End", "active": false, "components": [{"type": "RectTransform"}, {"type": "UILevelEnd"},
    {"type": "PhotoSaver", "m_levelEnd": "Canvas/End", "m_toast": "Canvas/End/Toast", "m_toastText": "Canvas/End/Toast/Text"}],
   "children": [{"name": "Toast", "active": false, "components": [{"type": "RectTransform"}], "children": [
     {"name": "Text", "components": [{"type": "RectTransform", "m_sizeDelta": [400, 90]}, {"type": "Text"},
       {"type": "TextLangeAdapter", "m_enStrings": ["Saved", "Could not save"], "m_cnStrings": ["已保存", "无法保存"]}]}]}]}
])";

struct SavePhoto : test::ScreenFixture {
  PhotoSaver* saver{nullptr};
  std::string folder;
  void SetUp() override {
    ScreenFixture::SetUp();
    Device::SetPicturesDirectoryOverride("");  // never the machine's own pictures folder
    LoadScreens(kEnd);
    auto* end = Get<UILevelEnd>("Canvas/End");
    saver = Get<PhotoSaver>("Canvas/End");
    // The sides differ, so a file with width and height swapped would be noticed.
    auto photo = Texture::Create(573, 614);
    photo->Fill({1, 0.5f, 0, 1});
    photo->SetPixel(0, 0, {0, 0, 1, 1});  // bottom-left, to catch a flipped file
    end->screenShot = photo;
    Show("Canvas/End");
    h.RunFrames(1);
    // Only the path is worked out here and the folder is not created, which lets a test put
    // something else in its place first.
    folder = h.dataDir() + "/" + PhotoSaver::PHOTO_FOLDER;
  }
  int Errors() const {
    int errors = 0;
    for (const auto& l : Log::Lines()) errors += l.level == LogLevel::Error;
    return errors;
  }
  // A save that fails: one error line, the "Could not save" toast, and nothing else changes.
  void SaveAndExpectCouldNotSave() {
    game->setCoin(70);
    // Errors() counts the whole log, so older lines are dropped to leave only those of this save.
    Log::ClearLines();
    saver->SavePhoto();
    ASSERT_TRUE(h.RunUntil([&] { return !saver->saving(); }));
    h.RunFrames(1);
    EXPECT_EQ(Toast(), "Could not save");
    EXPECT_EQ(Errors(), 1);
    // Stays empty even when the game's own copy was written and only the pictures folder failed.
    // This holds for a saver that has not saved before, so call the helper before any successful
    // save.
    EXPECT_EQ(saver->lastSaved(), "");
    EXPECT_EQ(game->coin(), 70);
  }
  std::string Toast() const { return Find("Canvas/End/Toast")->activeSelf() ? Get<Text>("Canvas/End/Toast/Text")->text() : ""; }
};

TEST_F(SavePhoto, WritesThePhotoAsAPngAndSaysSaved) {
  saver->SavePhoto();
  // The call made while the first save is running must be ignored, hence the single file expected
  // below.
  saver->SavePhoto();  // a second tap while writing
  ASSERT_TRUE(h.RunUntil([&] { return !saver->saving(); }));
  h.RunFrames(1);
  EXPECT_EQ(Toast(), "Saved");
  const auto files = Files::ListFiles(folder);
  ASSERT_EQ(files.size(), 1u);
  auto bytes = Files::ReadBytes(folder + "/" + files[0]);
  ASSERT_TRUE(bytes);
  auto decoded = Texture::Decode(*bytes, files[0]);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 573);
  EXPECT_EQ(decoded->height(), 614);
  // Channels of exactly 0 and 1 survive eight-bit storage unchanged, so this pixel can be compared
  // exactly; the 0.5 in the fill could not.
  EXPECT_EQ(decoded->GetPixel(0, 0), Color(0, 0, 1, 1));
  h.RunSeconds(2);
  EXPECT_EQ(Toast(), "") << "the toast goes by itself";

  saver->SavePhoto();
  ASSERT_TRUE(h.RunUntil([&] { return !saver->saving(); }));
  EXPECT_EQ(Files::ListFiles(folder).size(), 2u) << "a second photo in the same second gets its own name";
}

TEST_F(SavePhoto, AFolderThatCannotBeMadeLogsOneErrorAndSaysCouldNotSave) {
  // A plain file at that path blocks creating the directory, whatever rights the user running the
  // tests has.
  std::ofstream(folder) << "a file where the folder should be";
  SaveAndExpectCouldNotSave();
}

TEST_F(SavePhoto, OnADesktopAlsoLandsInThePicturesFolder) {
  test::TempDir pictures;
  Device::SetPicturesDirectoryOverride(pictures.path());
  saver->SavePhoto();
  ASSERT_TRUE(h.RunUntil([&] { return !saver->saving(); }));
  h.RunFrames(1);
  EXPECT_EQ(Toast(), "Saved");
  const auto ours = Files::ListFiles(folder);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(Files::ListFiles(pictures.path()), ours) << "the same name in both folders, no temporary file left";
  EXPECT_EQ(Files::ReadBytes(pictures / ours[0]), Files::ReadBytes(folder + "/" + ours[0]));
}

// A folder nobody may write into; root writes anywhere on disk, but not into /proc.
std::string ReadOnlyFolder(const test::TempDir& dir) {
  const std::string ro = dir / "ro";
  std::filesystem::create_directory(ro);
  // Read and execute stay on, so the folder can still be listed afterwards, while creating a file
  // in it is refused to an ordinary user.
  std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  return ::access(ro.c_str(), W_OK) == 0 ? "/proc" : ro;
}

TEST_F(SavePhoto, AReadOnlyPicturesFolderLogsOneErrorAndSaysCouldNotSave) {
  test::TempDir dir;
  const std::string ro = ReadOnlyFolder(dir);
  Device::SetPicturesDirectoryOverride(ro);
  SaveAndExpectCouldNotSave();
  EXPECT_TRUE(h.Logged("the photo was saved only to " + folder + "/photo_"));
  EXPECT_EQ(Files::ListFiles(folder).size(), 1u) << "the game's own copy is kept";
  // /proc has entries of its own, so the check for emptiness only makes sense for the folder made
  // here.
  if (ro != "/proc") {
    EXPECT_TRUE(Files::ListFiles(ro).empty()) << "no temporary file left behind";
  }
  // Names the created folder and not ro, which may be /proc.
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace sp
