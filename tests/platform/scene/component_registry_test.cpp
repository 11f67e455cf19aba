#include <gtest/gtest.h>

#include "app/game_runtime.h"
#include "common/log_capture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_file.h"

namespace sp {
namespace {

using Json = nlohmann::ordered_json;

class ListComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    list = ComponentRegistry::instance().Describe();
  }
  const Json* Find(const std::string& name) {
    for (const Json& c : list["components"])
      if (c["name"] == name) return &c;
    return nullptr;
  }
  test::LogCapture log{};
  Engine engine{};
  Json list{};
};

// Whatever the list offers as a default a scene author can write back: each component with every
// field at its listed default builds without a complaint, so the list's types and values are the
// loader's. An asset the component makes in code has no scene value and is left out.
TEST_F(ListComponents, EveryListedDefaultLoadsBack) {
  ASSERT_GT(list["components"].size(), 50u);
  for (const Json& c : list["components"]) {
    nlohmann::json component = {{"type", c["name"].get<std::string>()}};
    for (const Json& f : c["fields"])
      if (f["default"] != "(built in)") component[f["name"].get<std::string>()] = nlohmann::json::parse(f["default"].dump());
    SceneDocument doc;
    doc.root = {{"objects", {{{"name", "Holder"}, {"components", {component}}}}}};
    Scene scene("Defaults");
    std::vector<std::string> errors;
    EXPECT_TRUE(SceneFile::Build(doc, "defaults.json", scene, errors)) << c["name"] << ": " << (errors.empty() ? "" : errors[0]);
    scene.DestroyAll();
  }
  for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(ListComponents, NamesFieldsWithTypesAndOperationsWithArguments) {
  struct Case {
    const char* component;
    const char* member;
    const char* what;  // field: its type; operation: its argument ("" for none)
    bool operation;
  } cases[] = {
      {"Level1", "m_missionCompletedUI", "path to UILevelEnd", false},
      {"Level1", "m_brushs", "array of path to ColorBrush", false},
      {"Button", "onClick", "array of binding", false},
      {"Button", "enabled", "bool", false},
      {"UITitle", "ChooseLevel", "int", true},
      {"UILevelEnd", "RequestReward", "", true},
  };
  for (const Case& k : cases) {
    const Json* c = Find(k.component);
    ASSERT_NE(c, nullptr) << k.component;
    const Json* found = nullptr;
    for (const Json& m : (*c)[k.operation ? "operations" : "fields"])
      if (m["name"] == k.member) found = &m;
    ASSERT_NE(found, nullptr) << k.component << "." << k.member;
    if (k.operation) EXPECT_EQ((*found)["argument"], *k.what ? Json(k.what) : Json(nullptr)) << k.member;
    else EXPECT_EQ((*found)["type"], k.what) << k.member;
  }
}

}  // namespace
}  // namespace sp
