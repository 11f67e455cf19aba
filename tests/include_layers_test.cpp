// The include lines under src/ against the folder table in CONTRIBUTING.md: engine folders
// include only the folders their row allows, the engine never includes the game, and other
// libraries' headers stay inside src/platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::set<std::string>>;

// Checks the include lines of the sources under src/ as plain text, with the Markdown table itself
// as the rule book, so editing the table changes what is enforced. ReadTable() maps each folder to
// the folders it may include, IncludesUnder() collects the directives, and Faults() compares the
// two and returns a message for each offending line. Faults() reads no files, which lets one test
// feed it invented rows and includes. Another test checks the table alone, for cycles and for
// names without a row.
const fs::path kRoot{SPRAYSHOP_SOURCE_DIR};

// Rows of the table under its "| folder | may include |" heading: | `folder` | a, b, c |. Other
// tables of the page are not read.
Table ReadTable(const std::string& markdown) {
  Table table;
  static const std::regex heading(R"(^\s*\|\s*folder\s*\|\s*may include\s*\|)");
  static const std::regex row(R"(^\s*\|\s*`([a-z_]+)`\s*\|([^|]*)\|)");
  std::istringstream in(markdown);
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    // The heading opens the table and the first line without a bar closes it. The heading and the
    // dashes under it fail the row pattern, which wants a name in backticks.
    if (std::regex_search(line, heading)) inTable = true;
    else if (line.find('|') == std::string::npos) inTable = false;
    std::smatch m;
    if (!inTable || !std::regex_search(line, m, row)) continue;
    // Creates the row before its cell is examined, so a folder marked "(nothing else)" stays in
    // the table with an empty set. Faults() treats that differently from a folder with no row.
    std::set<std::string>& allowed = table[m[1]];
    static const std::regex word("[a-z_]+");
    // A named copy, because the iterators below point into the string they search and would
    // outlive a temporary.
    const std::string rest = m[2];
    if (rest.find('(') != std::string::npos) continue;  // "(nothing else)"
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), word); it != std::sregex_iterator(); ++it) allowed.insert(it->str());
  }
  return table;
}

// Headers of the C and C++ standard libraries and the system's own (POSIX), which every layer may use.
bool SystemHeader(const std::string& h) {
  if (h.find('.') == std::string::npos && h.find('/') == std::string::npos) return true;  // <vector>, <cstdio>
  // With position 0, rfind is a prefix test: sys/stat.h passes, a path with sys/ further in does
  // not. fmt is let through here as well, so game code may include it.
  if (h.rfind("fmt/", 0) == 0 || h.rfind("sys/", 0) == 0) return true;
  static const std::set<std::string> posix{"unistd.h", "time.h", "fcntl.h", "pwd.h", "errno.h", "signal.h", "dlfcn.h",
                                           "link.h", "malloc.h", "stdio.h", "stdlib.h", "string.h", "stdint.h", "math.h",
                                           "pthread.h", "sched.h", "dirent.h", "limits.h", "assert.h"};
  // A name with a dot that is not in the list counts as another library's header, so a further
  // system header in game code needs an entry here.
  return posix.count(h) > 0;
}

// One directive as written: target is the text between the delimiters, not a resolved path, and
// line counts from 1. Faults() takes only quoted targets for the project's own.
struct Include {
  std::string file;  // relative to src/
  int line{0};
  std::string target;
  bool angled{false};
};

std::vector<Include> IncludesUnder(const fs::path& src) {
  std::vector<Include> out;
  // Only blanks may stand before the #, so a directive behind // is passed over. Conditions are
  // not evaluated: includes in every #if branch count.
  static const std::regex inc(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (auto& e : fs::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
    std::ifstream in(e.path());
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      std::smatch m;
      // generic_string() gives forward slashes on each platform, which Faults() relies on to split
      // the path.
      if (std::regex_search(line, m, inc)) out.push_back({fs::relative(e.path(), src).generic_string(), n, m[2], m[1] == "<"});
    }
  }
  return out;
}

// One line per include against the rules: "file:line: what".
std::vector<std::string> Faults(const Table& table, const std::vector<Include>& includes, const std::set<std::string>& gameFolders) {
  std::vector<std::string> faults;
  // Part n of a path, counted from 0, or an empty string when there are fewer: part 1 of
  // "platform/core/log.h" is "core", part 1 of "vector" is empty.
  auto first = [](const std::string& p, size_t n) {
    std::vector<std::string> parts;
    std::stringstream ss(p);
    for (std::string s; std::getline(ss, s, '/');) parts.push_back(s);
    return n < parts.size() ? parts[n] : std::string();
  };
  for (const Include& i : includes) {
    const std::string where = "src/" + i.file + ":" + std::to_string(i.line) + ": ";
    const bool inPlatform = first(i.file, 0) == "platform";
    const std::string here = inPlatform ? first(i.file, 1) : "";
    const std::string top = first(i.target, 0);
    // Project includes are quoted and start with platform or a game folder. A quoted bare file
    // name does not qualify, so in game code it is reported as another library's header.
    const bool ours = !i.angled && (top == "platform" || gameFolders.count(top) > 0);
    if (!inPlatform && !ours && !(i.angled && SystemHeader(i.target))) {
      faults.push_back(where + "<" + i.target + "> is another library's header; only src/platform includes those");
      continue;
    }
    // Game files are done at this point, as they may include any project folder. Engine files may
    // include other libraries freely, so only their project includes go on.
    if (!inPlatform || !ours) continue;
    if (top != "platform") {
      faults.push_back(where + "the engine includes the game (\"" + i.target + "\")");
      continue;
    }
    const std::string there = first(i.target, 1);
    auto row = table.find(here);
    if (row == table.end()) {
      faults.push_back(where + "platform/" + here + " has no row in the folder table of CONTRIBUTING.md");
      continue;
    }
    // A folder may include itself without being listed in its own row.
    if (there != here && !row->second.count(there))
      faults.push_back(where + "platform/" + here + " may not include platform/" + there + " (\"" + i.target + "\")");
  }
  return faults;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

TEST(IncludeLayers, TheTableIsAStackWithoutCycles) {
  std::ifstream in(kRoot / "CONTRIBUTING.md");
  const Table table = ReadTable(std::string(std::istreambuf_iterator<char>(in), {}));
  // An empty table has no cycles and no unknown names, so without this check a missing page or a
  // reworded heading would pass.
  ASSERT_TRUE(table.count("core") && table.count("render")) << "no folder table found in CONTRIBUTING.md";
  // Depth-first: a folder reached again while still open is a cycle.
  std::map<std::string, int> state;  // 1 open, 2 done
  std::vector<std::string> cycles;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    state[f] = 1;
    // A folder that is named but has no row ends the walk here; the last loop of the test reports
    // it.
    if (auto row = table.find(f); row != table.end())
      for (auto& g : row->second) {
        // If core allowed render and render allowed core, a walk from core would meet core again
        // while it is open and note "render -> core".
        if (state[g] == 1) cycles.push_back(f + " -> " + g);
        else if (state[g] == 0) visit(g);
      }
    state[f] = 2;
  };
  // Starting from every folder not yet done also covers parts of the table that are not connected
  // to each other.
  for (auto& [f, _] : table)
    if (state[f] == 0) visit(f);
  EXPECT_TRUE(cycles.empty()) << Join(cycles);
  for (auto& [f, allowed] : table)
    for (auto& g : allowed) EXPECT_TRUE(table.count(g)) << f << " names " << g << ", which has no row";
}

TEST(IncludeLayers, EveryIncludeUnderSrcFollowsTheTable) {
  std::ifstream in(kRoot / "CONTRIBUTING.md");
  const Table table = ReadTable(std::string(std::istreambuf_iterator<char>(in), {}));
  std::set<std::string> game;
  // The game folders are read from disk, so a new one is recognised without touching this test.
  for (auto& e : fs::directory_iterator(kRoot / "src"))
    if (e.is_directory() && e.path().filename() != "platform") game.insert(e.path().filename().string());
  const std::vector<std::string> faults = Faults(table, IncludesUnder(kRoot / "src"), game);
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

// The rules themselves, on a small tree of made-up lines.
TEST(IncludeLayers, EachKindOfFaultIsNamedWithFileAndLine) {
  const Table table{{"core", {}}, {"render", {"core"}}};
  const std::set<std::string> game{"levels", "app"};
  const std::vector<Include> includes{
      {"platform/render/a.cpp", 3, "platform/core/log.h", false},      // allowed
      {"platform/render/a.cpp", 4, "platform/render/mesh.h", false},   // own folder
      {"platform/core/b.cpp", 5, "platform/render/mesh.h", false},     // upwards
      {"platform/core/b.cpp", 6, "levels/level.h", false},             // the game
      {"platform/web/c.cpp", 7, "platform/core/log.h", false},         // no row
      {"levels/d.cpp", 8, "SDL2/SDL.h", true},                          // another library in the game
      {"levels/d.cpp", 9, "vector", true},                              // standard library
      {"levels/d.cpp", 10, "fmt/format.h", true},                       // fmt
      {"levels/d.cpp", 11, "unistd.h", true},                           // the system's
      {"levels/d.cpp", 12, "nlohmann/json.hpp", false},                 // a library, in quotes
      {"platform/render/e.cpp", 13, "GLES3/gl3.h", true},               // libraries are fine in the engine
  };
  const std::vector<std::string> faults = Faults(table, includes, game);
  const std::vector<std::string> expected{
      "src/platform/core/b.cpp:5: platform/core may not include platform/render (\"platform/render/mesh.h\")",
      "src/platform/core/b.cpp:6: the engine includes the game (\"levels/level.h\")",
      "src/platform/web/c.cpp:7: platform/web has no row in the folder table of CONTRIBUTING.md",
      "src/levels/d.cpp:8: <SDL2/SDL.h> is another library's header; only src/platform includes those",
      "src/levels/d.cpp:12: <nlohmann/json.hpp> is another library's header; only src/platform includes those",
  };
  // Compares whole vectors, so order counts, and a message for one of the allowed includes fails
  // as surely as a missing one. Faults() keeps the order of its input.
  EXPECT_EQ(faults, expected);
}

}  // namespace
