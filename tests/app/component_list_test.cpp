// The component list names every concrete behaviour class declared under src/, so a scene can
// name any of them and a new behaviour cannot be forgotten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "platform/scene/component_registry.h"

namespace sp {
namespace {

struct ClassDecl {
  std::string file;
  std::vector<std::string> bases;
  bool abstract{false};  // a pure virtual, or constructors only a derived class may call
};

// Comments and string literals blanked, so neither a commented-out class nor a "= 0;" in a text counts.
std::string StripCommentsAndStrings(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  while (i < out.size()) {
    if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const size_t end = out.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (out[i] == '"' || out[i] == '\'') {
      const char quote = out[i++];
      while (i < out.size() && out[i] != quote) {
        if (out[i] == '\\' && i + 1 < out.size()) out[i++] = ' ';
        out[i++] = ' ';
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// The text between the brace at `open` and its partner.
std::string Body(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return text.substr(open + 1);
}

// Whether `body` (of class `name`, `isStruct` for its default access) declares a pure virtual, or
// constructors that are all protected or private.
bool IsAbstract(const std::string& name, const std::string& body, bool isStruct) {
  static const std::regex pureVirtual(R"(\)\s*(?:const\s*)?(?:noexcept\s*)?=\s*0\s*;)");
  if (std::regex_search(body, pureVirtual)) return true;
  const std::regex member("\\b(public|protected|private)\\s*:|(~?)\\b" + name + "\\s*\\(");
  bool isPublic = isStruct, anyConstructor = false, anyPublic = false;
  int depth = 0;
  size_t from = 0;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), member); it != std::sregex_iterator(); ++it) {
    const size_t at = size_t(it->position(0));
    for (; from < at; ++from) depth += body[from] == '{' ? 1 : body[from] == '}' ? -1 : 0;
    if (depth != 0) continue;  // inside a nested type or an inline function
    if ((*it)[1].matched) isPublic = (*it)[1] == "public";
    else if ((*it)[2].length() == 0) anyConstructor = true, anyPublic = anyPublic || isPublic;
  }
  return anyConstructor && !anyPublic;
}

// Class name -> its direct bases, for every class declared with a base list in `headers`
// (file name -> text). Class templates are skipped: a scene can only name a concrete type.
std::map<std::string, ClassDecl> ScanClasses(const std::map<std::string, std::string>& headers) {
  static const std::regex decl(R"(\b(class|struct)\s+(\w+)(?:\s+final)?\s*:([^;{]*)\{)");
  static const std::regex templ(R"(template\s*<[^;{}]*>\s*$)");
  static const std::regex access(R"(\b(?:public|protected|private|virtual)\b)");
  std::map<std::string, ClassDecl> classes;
  for (const auto& [file, raw] : headers) {
    const std::string text = StripCommentsAndStrings(raw);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), decl); it != std::sregex_iterator(); ++it) {
      const auto& m = *it;
      const size_t start = size_t(m.position(0));
      const std::string before = text.substr(start > 200 ? start - 200 : 0, start > 200 ? 200 : start);
      if (std::regex_search(before, templ)) continue;
      ClassDecl c;
      c.file = file;
      std::stringstream list(std::regex_replace(m[3].str(), access, ""));
      for (std::string base; std::getline(list, base, ',');) {
        base = std::regex_replace(base, std::regex(R"(<.*|\s+)"), "");
        if (const size_t colon = base.rfind("::"); colon != std::string::npos) base = base.substr(colon + 2);
        if (!base.empty()) c.bases.push_back(base);
      }
      c.abstract = IsAbstract(m[2].str(), Body(text, start + size_t(m.length(0)) - 1), m[1] == "struct");
      classes[m[2].str()] = c;
    }
  }
  return classes;
}

bool DerivesFromBehaviour(const std::map<std::string, ClassDecl>& classes, const std::string& name, int depth = 0) {
  auto it = classes.find(name);
  if (it == classes.end() || depth > 32) return false;
  for (const auto& base : it->second.bases)
    if (base == "Behaviour" || DerivesFromBehaviour(classes, base, depth + 1)) return true;
  return false;
}

std::set<std::string> ConcreteBehaviours(const std::map<std::string, std::string>& headers) {
  const auto classes = ScanClasses(headers);
  std::set<std::string> names;
  for (const auto& [name, c] : classes)
    if (!c.abstract && DerivesFromBehaviour(classes, name)) names.insert(name);
  return names;
}

std::map<std::string, std::string> SourceHeaders() {
  std::map<std::string, std::string> headers;
  const std::filesystem::path src = std::filesystem::path(SPRAYSHOP_SOURCE_DIR) / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    headers[std::filesystem::relative(entry.path(), src).string()] = text.str();
  }
  return headers;
}

TEST(BehaviourScan, FindsConcreteBehavioursThroughAnyDepth) {
  const std::map<std::string, std::string> headers = {
      {"a/base.h", "class Behaviour : public Component {};\n"
                   "class Level : public Behaviour {\n public:\n  virtual void LevelCompleted(int) = 0;\n};\n"},
      {"a/one.h", "class Direct final : public Behaviour { void OnFrame() override; };\n"
                  "struct Plain : Behaviour {};\n"
                  "class Deep : public sp::Level {\n  void LevelCompleted(int) override;\n};\n"
                  "class Shy : public Behaviour {\n public:\n  void Go();\n protected:\n  Shy() = default;\n};\n"
                  "struct Open : Behaviour {\n  Open() = default;\n private:\n  Open(int);\n};\n"
                  "class Multi\n    : public Helper,\n      public Direct {\n  int m_x{0};\n};\n"},
      {"a/two.h", "// class Commented : public Behaviour {};\n"
                  "class Camera : public Component {};\n"
                  "template <class T> class Generic : public Behaviour {};\n"
                  "class Forward;\n"
                  "class Texty : public Behaviour { const char* s = \"f() = 0;\"; };\n"},
  };
  EXPECT_EQ(ConcreteBehaviours(headers), (std::set<std::string>{"Deep", "Direct", "Multi", "Open", "Plain", "Texty"}));
}

TEST(ComponentList, RegistersEveryConcreteBehaviourUnderSrc) {
  RegisterAllComponents();
  const auto headers = SourceHeaders();
  const auto classes = ScanClasses(headers);
  const auto behaviours = ConcreteBehaviours(headers);
  // Engine and game behaviours both live under src/; the scan must reach both.
  ASSERT_TRUE(behaviours.count("App") && behaviours.count("VideoPlayer")) << "the class scan found too little";
  for (const auto& name : behaviours)
    EXPECT_NE(ComponentRegistry::instance().Find(name), nullptr)
        << name << " (src/" << classes.at(name).file << ") is a behaviour no scene can name: register it in its area's "
        << "*_components.cpp, which src/app/component_list.cpp calls";
}

}  // namespace
}  // namespace sp
