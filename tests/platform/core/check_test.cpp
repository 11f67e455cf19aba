// Misuse of the engine by our own code: one error naming the file and line of the check, a safe
// result, and the program goes on.
#include "common/log_capture.h"
#include "platform/core/check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/quiet_log_test.h"
#include "core/game.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/physics/physics_world.h"
#include "platform/render/texture.h"
#include "platform/scene/clone.h"

namespace sp {
namespace {

class Unregistered : public Behaviour {};

// One way to misuse the engine. The test runs act twice on the same Engine, so act must cope with
// what its first call left behind.
struct Misuse {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name{""};
  const char* file{""};  // where the check sits
  std::function<void(Engine&)> act;
};

// GoogleTest finds this by argument-dependent lookup and names the case in failures, where it
// would otherwise print the struct's bytes.
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

std::vector<LogLine> Errors() {
  std::vector<LogLine> out;
  for (auto& l : Log::Lines())
    if (l.level == LogLevel::Error) out.push_back(l);
  return out;
}

class EngineMisuse : public test::QuietLogTest, public ::testing::WithParamInterface<Misuse> {};

TEST_P(EngineMisuse, LogsOneErrorWithFileAndLineAndGoesOn) {
  Engine engine;
  GetParam().act(engine);
  GetParam().act(engine);  // the same misuse again in this run: still one line
  const auto errors = Errors();
  // Fatal, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "nothing logged" : errors.back().text);
  // The text must begin with the source file and a line number, in the form src/core/game.cpp:12:
  // for the last case.
  EXPECT_TRUE(std::regex_search(errors[0].text, std::regex(std::string("^src/") + GetParam().file + ":[0-9]+: ")))
      << errors[0].text;
  engine.Step(0.02f);  // and the frame loop still runs
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineMisuse,
    ::testing::Values(
        Misuse{"SecondEngine", "platform/core/engine.cpp",
               [](Engine& running) {
                 // Not the 540x960 a new Engine starts with, so a reset by the second one would
                 // show in the width.
                 Screen::Set(960, 540, ScreenOrientation::LandscapeLeft);
                 { Engine second; }
                 EXPECT_EQ(&Engine::instance(), &running) << "the running engine stays the one";
                 EXPECT_EQ(Screen::width(), 960) << "and its run's state was not reset";
               }},
        Misuse{"SecondPhysicsWorld", "platform/physics/physics_world.cpp",
               [](Engine& e) {
                 // Only the first act call adds a world; on the second it is there already, and
                 // adding another would itself be the misuse.
                 if (!PhysicsWorld::current()) e.AddSystem(std::make_unique<PhysicsWorld>());
                 PhysicsWorld* first = PhysicsWorld::current();
                 { PhysicsWorld second; }
                 EXPECT_EQ(PhysicsWorld::current(), first);
               }},
        Misuse{"ParentingCycle", "platform/core/transform.cpp",
               [](Engine&) {
                 SceneObject* a = SceneObject::Create("A");
                 SceneObject* b = SceneObject::Create("B", &a->transform());
                 // b is already a's child, so this would close a loop. The call is refused: a
                 // stays a root and b stays under it.
                 a->transform().SetParent(&b->transform());
                 EXPECT_EQ(a->parentObject(), nullptr);
                 EXPECT_EQ(b->parentObject(), a);
               }},
        Misuse{"PixelsOfTheWrongCount", "platform/render/texture.cpp",
               [](Engine&) {
                 auto t = Texture::Create(2, 2);
                 // A 2x2 texture needs 4 pixels. The 3 given are red, so a write to the first
                 // pixel would show as 255 below.
                 t->SetPixels32(std::vector<Color32>(3, Color32{255, 0, 0, 255}));
                 EXPECT_EQ(t->GetPixel(0, 0).r, 0) << "the texture is left as it was";
               }},
        Misuse{"BlockOfTheWrongCount", "platform/render/texture.cpp",
               [](Engine&) {
                 auto t = Texture::Create(2, 2);
                 t->SetPixels(0, 0, 2, 2, std::vector<Color>(3, Color(1, 0, 0, 1)));
                 EXPECT_EQ(t->GetPixel(0, 0).r, 0);
               }},
        Misuse{"CloneOfAnUnregisteredType", "platform/scene/clone.cpp",
               [](Engine&) {
                 SceneObject* o = SceneObject::Create("Template");
                 o->AddComponent<Unregistered>();
                 SceneObject* copy = Clone(*o);
                 ASSERT_NE(copy, nullptr) << "the rest of the object is still copied";
                 EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
               }},
        Misuse{"LevelFlowWithoutAnApp", "core/game.cpp", [](Engine&) {
                 Game* game = SceneObject::Create("Game")->AddComponent<Game>();
                 // Two calls in each of two act runs, four in all, and still just one error is
                 // expected.
                 game->ToTitle();
                 game->NextLevel();
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Check, EachRunLogsItsSitesAfresh) {
  test::LogCapture log;
  auto misuse = [] {
    auto t = Texture::Create(1, 1);
    // No pixels for a 1x1 texture, which needs one.
    t->SetPixels32({});
  };
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    misuse();
    misuse();
    // A site remembered from run 0 would leave no error here in run 1, since a new Engine starts
    // with an empty log.
    EXPECT_EQ(Errors().size(), 1u) << "run " << run;
  }
}

}  // namespace
}  // namespace sp
