/*
 * Checks that FindFontFile returns the first candidate that is a file, skipping missing paths and
 * directories, and gives an empty result when no candidate qualifies.
 */
#include "platform/ui/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/temp_dir.h"

namespace sp {
namespace {

TEST(FontFiles, TakesTheFirstCandidateThatIsAFile) {
  const test::TempDir tmp;
  const std::filesystem::path dir = tmp.path();
  // A directory with a font's extension: a test for mere existence would pick it ahead of
  // second.ttc.
  std::filesystem::create_directories(dir / "folder.ttc");
  for (const char* name : {"second.ttc", "third.ttf"}) std::ofstream(dir / name) << "font";
  const std::string missing = (dir / "missing.ttc").string(), folder = (dir / "folder.ttc").string();
  const std::string second = (dir / "second.ttc").string(), third = (dir / "third.ttf").string();

  struct Case {
    std::vector<std::string> candidates;
    std::string found;
  };
  const Case cases[] = {
      {{missing, folder, second, third}, second},
      {{third, second}, third},
      {{missing, folder}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFontFile(c.candidates), c.found) << c.candidates.size() << " candidates";
}

}  // namespace
}  // namespace sp
