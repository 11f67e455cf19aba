#include "platform/core/input_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/files.h"
#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/engine.h"
#include "platform/core/input_script_player.h"
#include "platform/core/screen.h"

namespace sp {
namespace {

using test::ReadFile;

class Recording : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    Screen::Set(540, 960, ScreenOrientation::Portrait);
  }
  test::TempDir m_tmp{};
  std::string dir{m_tmp.path()};
};

TEST_F(Recording, AReplayRecordsExactlyItsOwnEvents) {
  const std::string script =
      "# window 540x960\n"
      "0 down 5 6\n"
      "30 down 270 700\n"
      "31 move 330 690\n"
      "32 up 330 690\n"
      "32 key back\n"
      "40 pause\n"
      "45 resume\n"
      "49 quit\n";
  // Comments and spacing are the author's; the recording is the plain form.
  const std::string authored = "# window 540x960\n# a tap first\n0  down 5 6   # here\n" + script.substr(script.find("30 down"));
  Engine engine;
  engine.AddSystem(std::make_unique<InputScriptPlayer>(*InputScript::Parse(authored, "a.txt", nullptr)));
  InputRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Start(dir + "/b.txt", 540, 960, &error)) << error;
  // The game's own pointer pushes (a demo autopilot) are not outside input.
  Input::FeedPress({1, 1});
  for (int i = 0; i < 50; ++i) engine.Step(0.02f);
  recorder.Stop();
  EXPECT_EQ(ReadFile(dir + "/b.txt"), script);
  EXPECT_TRUE(engine.quitRequested());
}

// A demo player or a scaled window feeds fractions of a pixel; the script keeps whole ones, so the
// pointer must act where the recording says or the replay presses a hair beside the run.
TEST_F(Recording, AFractionalPointerActsOnThePixelItIsRecordedAt) {
  Engine engine;
  InputRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Start(dir + "/b.txt", 540, 960, &error, {"--seed", "68"})) << error;
  Input::Feed({InputEvent::Kind::Down, {100.5f, 200.4f}});
  engine.Step(0.02f);
  EXPECT_EQ(Input::pointerPosition(), Vector2(101, 960 - 200));
  Input::Feed({InputEvent::Kind::Move, {-3.6f, 959.5f}});
  engine.Step(0.02f);
  EXPECT_EQ(Input::pointerPosition(), Vector2(-4, 960 - 960));
  recorder.Stop();
  EXPECT_EQ(ReadFile(dir + "/b.txt"), "# window 540x960\n# options --seed 68\n0 down 101 200\n1 move -4 960\n");
}

TEST_F(Recording, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  InputRecorder recorder;
  std::string error;
  // The parent folders do not exist, so opening fails, and the error has to carry the whole path.
  EXPECT_FALSE(recorder.Start(dir + "/no/such/folder/b.txt", 540, 960, &error));
  EXPECT_NE(error.find(dir + "/no/such/folder/b.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace sp
