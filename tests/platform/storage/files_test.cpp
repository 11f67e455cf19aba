/*
 * Checks the Files helpers against a real directory on disk: round trips, failed writes, creating
 * and deleting directories, listing, and the bounded read of a regular file. The cases share a
 * fixture with a temporary directory and the captured log, so a case can compare the return value,
 * what is left on disk and what was logged. A failed read or write is expected to log the path,
 * except in ReadRegularFile, which hands its reason to the caller and logs nothing.
 */
#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/log.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

class FilesTest : public test::QuietLogTest {
 protected:
  test::TempDir m_dir;
};

TEST_F(FilesTest, BytesAndTextRoundTrip) {
  // The zeros, 0xff and the newline are there because a read that stopped at a terminator or
  // translated line ends would not compare equal.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 0, 0xff, 0x0a, 0x1a};
  ASSERT_TRUE(Files::WriteBytes(m_dir / "skin.png", png));
  EXPECT_EQ(Files::ReadBytes(m_dir / "skin.png"), png);

  ASSERT_TRUE(Files::WriteText(m_dir / "cache.json", "{\"updated\": 3, \"name\": \"喷漆\"}"));
  ASSERT_TRUE(Files::WriteText(m_dir / "cache.json", "{}"));  // a shorter overwrite leaves no tail
  EXPECT_EQ(Files::ReadText(m_dir / "cache.json"), "{}");

  // An empty file reads as a present but empty vector, while a failed read has no value at all, so
  // the comparison tells the two apart.
  ASSERT_TRUE(Files::WriteBytes(m_dir / "empty", {}));
  EXPECT_EQ(Files::ReadBytes(m_dir / "empty"), std::vector<uint8_t>{});

  // 3 * 65536 + 17 is 196625 bytes, no multiple of any power-of-two block, so reading or writing
  // in such blocks has to handle a partial last one.
  std::vector<uint8_t> large(3 * 65536 + 17);
  for (size_t i = 0; i < large.size(); ++i) large[i] = uint8_t(i * 31);
  ASSERT_TRUE(Files::WriteBytes(m_dir / "large.bin", large));
  EXPECT_EQ(Files::ReadBytes(m_dir / "large.bin"), large);
  // Successful calls, the empty file included, must leave no log line.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(FilesTest, AtomicWriteLeavesNoTemporaryFileBehind) {
  ASSERT_TRUE(Files::WriteText(m_dir / "a.json", "one"));
  ASSERT_TRUE(Files::WriteText(m_dir / "a.json", "two"));
  EXPECT_EQ(Files::ListFiles(m_dir.path()), std::vector<std::string>{"a.json"});
}

TEST_F(FilesTest, FailedWriteLeavesWhatWasThereAndNoTemporaryFile) {
  // A directory with content stands under the target name, so the write cannot put a file there,
  // and that content must survive the attempt.
  ASSERT_TRUE(Files::CreateDirectory(m_dir / "taken/inner"));
  EXPECT_FALSE(Files::WriteText(m_dir / "taken", "over a directory"));
  EXPECT_TRUE(Log::Contains(m_dir / "taken"));
  EXPECT_TRUE(Files::IsDirectory(m_dir / "taken/inner"));
  // ListFiles names regular files only, so "taken" does not show and an empty list means no
  // temporary file stayed.
  EXPECT_TRUE(Files::ListFiles(m_dir.path()).empty());

  EXPECT_FALSE(Files::WriteText(m_dir / "no/such/dir/file.txt", "x"));
  EXPECT_TRUE(Log::Contains(m_dir / "no/such/dir/file.txt"));
}

TEST_F(FilesTest, ReadingWhatIsNotAFileFailsNamingThePath) {
  EXPECT_FALSE(Files::ReadBytes(m_dir / "missing.png").has_value());
  EXPECT_TRUE(Log::Contains(m_dir / "missing.png"));
  EXPECT_FALSE(Files::ReadText(m_dir.path()).has_value());
  EXPECT_TRUE(Log::Contains("it is a directory"));
}

TEST_F(FilesTest, ExistsAndIsDirectoryTellFilesFromDirectories) {
  Files::WriteText(m_dir / "file", "x");
  Files::CreateDirectory(m_dir / "dir");
  struct Case {
    std::string path{};
    bool exists{false};
    bool isDirectory{false};
  };
  // The empty path must answer false to both questions, just like a missing one.
  const std::vector<Case> cases = {
      {m_dir / "file", true, false}, {m_dir / "dir", true, true}, {m_dir / "missing", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Files::Exists(c.path), c.exists);
    EXPECT_EQ(Files::IsDirectory(c.path), c.isDirectory);
  }
}

TEST_F(FilesTest, CreateDirectoryMakesParentsAndAcceptsAnExistingOne) {
  EXPECT_TRUE(Files::CreateDirectory(m_dir / "SkinTextures/deep/er"));
  EXPECT_TRUE(Files::IsDirectory(m_dir / "SkinTextures/deep/er"));
  EXPECT_TRUE(Files::CreateDirectory(m_dir / "SkinTextures"));
  Files::WriteText(m_dir / "blocker", "x");
  EXPECT_FALSE(Files::CreateDirectory(m_dir / "blocker/sub"));
  EXPECT_TRUE(Log::Contains(m_dir / "blocker/sub"));
}

TEST_F(FilesTest, DeleteDirectoryRemovesTheTreeButNotWhatLinksPointTo) {
  test::TempDir outside;
  Files::WriteText(outside / "keep.txt", "precious");
  Files::CreateDirectory(m_dir / "MoreGamesImgs/sub");
  Files::WriteText(m_dir / "MoreGamesImgs/a.png", "a");
  Files::WriteText(m_dir / "MoreGamesImgs/sub/b.png", "b");
  // The link is the one way from the tree to the outside directory; a delete that followed it
  // would take keep.txt along.
  fs::create_directory_symlink(outside.path(), m_dir / "MoreGamesImgs/link");

  EXPECT_TRUE(Files::DeleteDirectory(m_dir / "MoreGamesImgs"));
  EXPECT_FALSE(Files::Exists(m_dir / "MoreGamesImgs"));
  EXPECT_EQ(Files::ReadText(outside / "keep.txt"), "precious");
  EXPECT_TRUE(Files::DeleteDirectory(m_dir / "MoreGamesImgs"));  // already gone is done
}

TEST_F(FilesTest, DeleteRefusesTheWrongKindOfEntry) {
  Files::WriteText(m_dir / "file", "x");
  Files::CreateDirectory(m_dir / "dir");
  EXPECT_FALSE(Files::DeleteDirectory(m_dir / "file"));
  EXPECT_FALSE(Files::DeleteFile(m_dir / "dir"));
  EXPECT_TRUE(Files::Exists(m_dir / "file"));
  EXPECT_TRUE(Files::IsDirectory(m_dir / "dir"));
  EXPECT_FALSE(Files::DeleteDirectory(""));
  EXPECT_FALSE(Files::DeleteDirectory("/"));
  EXPECT_TRUE(Log::Contains("Refusing to delete"));

  EXPECT_TRUE(Files::DeleteFile(m_dir / "file"));
  EXPECT_FALSE(Files::Exists(m_dir / "file"));
  // Deleting a file that is already gone counts as success, so the call can be repeated.
  EXPECT_TRUE(Files::DeleteFile(m_dir / "file"));
}

TEST_F(FilesTest, ListFilesNamesRegularFilesInOrder) {
  // Written as b, then a, so the expected order comes from sorting by name and not from creation.
  Files::WriteText(m_dir / "b.mp4", "b");
  Files::WriteText(m_dir / "a.mp4", "a");
  Files::CreateDirectory(m_dir / "c.dir");
  EXPECT_EQ(Files::ListFiles(m_dir.path()), (std::vector<std::string>{"a.mp4", "b.mp4"}));
  // An empty list alone cannot tell a missing directory from an empty one; the log line does.
  EXPECT_TRUE(Files::ListFiles(m_dir / "missing").empty());
  EXPECT_TRUE(Log::Contains(m_dir / "missing"));
}

TEST_F(FilesTest, ReadRegularFileReadsAWholeFileOrItsStart) {
  const std::string path = m_dir / "a.bin";
  ASSERT_TRUE(Files::WriteText(path, "0123456789"));
  std::string why;
  // The limit equals the file's size of 10 bytes, which must still be accepted.
  auto all = Files::ReadRegularFile(path, 10, &why);
  ASSERT_TRUE(all) << why;
  EXPECT_EQ(std::string(all->begin(), all->end()), "0123456789");
  // The last argument asks for the first 4 bytes only, so "0123" comes back.
  auto start = Files::ReadRegularFile(path, 10, &why, 4);
  ASSERT_TRUE(start) << why;
  EXPECT_EQ(std::string(start->begin(), start->end()), "0123");
}

TEST_F(FilesTest, ReadRegularFileRefusesWhatIsNoRegularFileOrTooBigWithoutReadingIt) {
  const std::string fifo = m_dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = m_dir / "big";
  std::ofstream(big).close();
  fs::resize_file(big, 300u << 20);  // sparse: refused by its size, never read
  const std::string link = m_dir / "link";
  fs::create_symlink("/dev/zero", link);
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {fifo, "it is not a regular file"},  // without a writer: would block forever if opened plainly
      {link, "it is not a regular file"},  // followed, and the device refused
      {m_dir.path(), "it is a directory"},
      {big, "it is 314572800 bytes, over the 1048576 allowed"},
      {m_dir / "missing", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string why;
    // 1u << 20 is the 1048576 in the expected message, and 300u << 20 is its 314572800.
    EXPECT_FALSE(Files::ReadRegularFile(c.path, 1u << 20, &why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  EXPECT_TRUE(Log::Lines().empty()) << "the caller reports it";
}

}  // namespace
}  // namespace sp
