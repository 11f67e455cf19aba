/*
 * Runs the harness against real scenes of the game and checks its own promises: where and in which
 * frame input arrives, how paths are matched, what waits cost, which way up pixels are read and
 * how the clock moves. Input is observed at the window's input path rather than at the finger, so
 * the tests see what the game is fed. Expected failures are caught with gtest's
 * EXPECT_NONFATAL_FAILURE, which itself fails unless the statement raises exactly one failure
 * holding the given text.
 */
#include "common/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "common/pixels.h"
#include "painting/paint_check_toolbar.h"
#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"

namespace sp {
namespace {

// Every event that reaches the window's input path while it lives, with the frame it came in.
class FedEvents {
 public:
  struct Seen {
    long long frame{0};
    InputEvent event{};
  };
  FedEvents() {
    // The observer holds this object's address, so the destructor has to clear it before the
    // object goes.
    Input::SetObserver([this](const InputEvent& e) { seen.push_back({Time::frameCount(), e}); });
  }
  ~FedEvents() { Input::SetObserver(nullptr); }
  std::vector<InputEvent::Kind> kinds() const {
    std::vector<InputEvent::Kind> k;
    for (const Seen& s : seen) k.push_back(s.event.kind);
    return k;
  }
  std::vector<Seen> seen{};
};

using Kind = InputEvent::Kind;

// Needs a running harness. It looks the toolbar up afresh on each call, and gives null when the
// active scene has no such object or component.
PaintCheckToolbar* Toolbar() {
  SceneObject* o = SceneManager::current()->activeScene()->Find("PaintCheck");
  return o ? o->GetComponent<PaintCheckToolbar>() : nullptr;
}

TEST(HarnessInput, TapAtAUiPathPressesItsCentreThroughTheWindowsPath) {
  Harness h({.scene = "PaintCheck"});
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(2);
  ASSERT_NE(Toolbar(), nullptr);
  // Taken before the tap, so the press is compared with the place the button had beforehand.
  const std::optional<Vector2> centre = h.Locate("Toolbar/PenButton");
  ASSERT_TRUE(centre);
  FedEvents fed;
  ASSERT_TRUE(h.Tap("Toolbar/PenButton"));
  EXPECT_EQ(Toolbar()->tool(), 1) << "the pen button's binding ran";
  ASSERT_EQ(fed.kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
  EXPECT_EQ(fed.seen[0].event.position, *centre);
  EXPECT_EQ(fed.seen[1].frame, fed.seen[0].frame + 1) << "released the frame after the press";
}

TEST(HarnessInput, APathNothingCanReachFailsTheTestAndPressesNothing) {
  Harness h({.scene = "PaintCheck"});
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(2);
  FedEvents fed;
  // Starts as true, so the check below proves that the call ran and returned false.
  bool tapped = true;
  EXPECT_NONFATAL_FAILURE(tapped = h.Tap("Toolbar/NoSuchButton"), "is nothing a tap could reach");
  EXPECT_FALSE(tapped);
  EXPECT_NONFATAL_FAILURE(tapped = h.Tap("Button"), "is nothing a tap could reach");  // "PenButton" does not end in "/Button"
  EXPECT_TRUE(fed.seen.empty()) << "nothing was pressed";
}

// The UI map lists a control's label beside it; a path means the control. An exact path comes
// before the paths it ends.
TEST(HarnessInput, APathMeansTheControlBeforeAPlainEntryAndAnExactPathBeforeEndings) {
  auto entry = [](const char* path, const char* kind) {
    UiMapEntry e;
    e.path = path;
    e.kind = kind;
    return e;
  };
  // The order matters, since the cases below name entries by index. Equal paths with different
  // kinds stand for a control and its label.
  const std::vector<UiMapEntry> map{entry("UI/Canvas/Play", "text"),      entry("UI/Canvas/Play", "button"),
                                    entry("UI/Canvas/Title/Play", "text"), entry("Play", "image"),
                                    entry("Shop/Buy", "text"),             entry("Shop/Buy", "image"),
                                    entry("A/Close", "button"),            entry("B/Close", "drag area"),
                                    entry("Shop/List", "scroll view"),     entry("Shop/List/Label", "text")};
  struct Case {
    const char* path;
    int found;  // index into the map, or -1
    int matches;
  };
  // "Canvas/Play" ends entries 0 and 1, and the button wins. "Play" is entry 3 exactly, so the
  // buttons it ends are not considered. "Buy" has two plain entries and "Close" two controls, so
  // neither is settled and both count 2.
  for (const Case c : {Case{"Canvas/Play", 1, 1}, Case{"UI/Canvas/Play", 1, 1}, Case{"Play", 3, 1}, Case{"Buy", -1, 2},
                       Case{"Close", -1, 2}, Case{"List", 8, 1}, Case{"Label", 9, 1}, Case{"Nothing", -1, 0}}) {
    SCOPED_TRACE(c.path);
    // Find never counts -1, so a 0 afterwards shows that it wrote the result.
    int matches = -1;
    const UiMapEntry* e = Finger::Find(map, c.path, &matches);
    EXPECT_EQ(e, c.found < 0 ? nullptr : &map[size_t(c.found)]);
    EXPECT_EQ(matches, c.matches);
  }
}

TEST(HarnessWaits, AWaitEndsOnceItHoldsAndOtherwiseFailsSayingWhatWasThere) {
  Harness h({.scene = "PaintCheck"});
  ASSERT_TRUE(h.started()) << h.error();
  // The harness has already loaded the scene by here, so the three waits that follow should
  // succeed on their first check.
  const long long start = Time::frameCount();
  EXPECT_TRUE(h.WaitForScene("PaintCheck"));
  EXPECT_TRUE(h.WaitForLog("Scene \"PaintCheck\" loaded"));
  EXPECT_TRUE(h.WaitFor("Toolbar/PenButton", Reach::Interactable));
  EXPECT_EQ(Time::frameCount(), start) << "what holds already takes no frame";
  bool waited = true;
  EXPECT_NONFATAL_FAILURE(waited = h.WaitForScene("Level1", 5), "scene \"Level1\" to be loaded and shown; loaded: \"PaintCheck\"");
  EXPECT_FALSE(waited);
  EXPECT_NONFATAL_FAILURE(h.WaitFor("Toolbar/NoSuchButton", Reach::Listed, 5), "PaintCheck/UI/Toolbar/PenButton (button, interactable)");
  EXPECT_NONFATAL_FAILURE(h.WaitForLog("never logged", 5), "Scene \"PaintCheck\" loaded");
  // Three failed waits of 5 frames each. The extra check after a wait's last frame costs none.
  EXPECT_EQ(Time::frameCount(), start + 15) << "each failed wait ran its frames out";
}

TEST(HarnessInput, DragAndHoldFeedWindowPointsFrameByFrame) {
  Harness h({.scene = "PaintCheck"});
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(2);
  {
    FedEvents fed;
    // Two legs of 4 frames give event 0 for the press, 1 to 4 for the first leg, 5 to 8 for the
    // second and 9 for the release.
    ASSERT_TRUE(h.Drag({At(100, 200), At(200, 200), At(200, 400)}, 4));
    ASSERT_EQ(fed.seen.size(), 1u + 4 + 4 + 1);
    EXPECT_EQ(fed.seen.front().event.kind, Kind::Down);
    EXPECT_EQ(fed.seen.front().event.position, Vector2(100, 200));
    EXPECT_EQ(fed.seen[4].event.position, Vector2(200, 200)) << "the first leg ends on the second point";
    EXPECT_EQ(fed.seen[8].event.kind, Kind::Move);
    EXPECT_EQ(fed.seen.back().event.kind, Kind::Up);
    EXPECT_EQ(fed.seen.back().event.position, Vector2(200, 400));
  }
  {
    FedEvents fed;
    ASSERT_TRUE(h.Hold(At(50, 60), 0.5));
    ASSERT_EQ(fed.kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
    // The press runs one frame of its own, then the hold adds 0.5 * 60 = 30 before the release is
    // fed.
    EXPECT_EQ(fed.seen[1].frame - fed.seen[0].frame, 1 + 30) << "half a second of 1/60 s frames after the press frame";
  }
}

TEST(HarnessInput, PlayedScriptsCountFramesFromTheNextAndBadOnesFail) {
  Harness h({.scene = "PaintCheck"});
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(5);
  // Some frames have passed by now, so a script counted from the start of the run instead of from
  // here would show up in the frame checks.
  const long long next = Time::frameCount();
  FedEvents fed;
  ASSERT_TRUE(h.Play("0 down 10 20\n2 up 10 20\n"));
  // Three frames are just enough: the script's frames 0, 1 and 2, with the release in the last.
  h.RunFrames(3);
  ASSERT_EQ(fed.kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
  EXPECT_EQ(fed.seen[0].frame, next);
  EXPECT_EQ(fed.seen[1].frame, next + 2);
  bool played = true;
  // The press lacks its y coordinate; the error gives the script's name and the line number.
  EXPECT_NONFATAL_FAILURE(played = h.Play("0 down 10\n"), "script:1");
  EXPECT_FALSE(played);
}

TEST(HarnessInput, AReplayInTheOptionsPlaysFromTheFirstFrameAndABadOneStopsTheStart) {
  {
    // Set up before the harness, so the observer is in place when the replay begins and is cleared
    // only after the run has ended.
    FedEvents fed;
    Harness h({.scene = "PaintCheck", .replay = "# window 540x960\n1 down 5 6\n3 up 5 6\n"});
    ASSERT_TRUE(h.started()) << h.error();
    h.RunFrames(4);
    ASSERT_EQ(fed.kinds(), (std::vector<Kind>{Kind::Down, Kind::Up}));
    EXPECT_EQ(fed.seen[0].frame, 1);
    EXPECT_EQ(fed.seen[1].frame, 3);
  }
  // The second line goes back from frame 3 to frame 1, and the error names that line. No frame may
  // be run on this harness, as it has no runtime.
  Harness bad({.scene = "PaintCheck", .replay = "3 down 5 6\n1 up 5 6\n"});
  EXPECT_FALSE(bad.started());
  EXPECT_NE(bad.error().find("replay:2"), std::string::npos) << bad.error();
}

// The sky of RenderCheck is at the top whichever way the device is held; the bottom row is the
// last one there is.
TEST(HarnessPixels, ReadFromTheTopLeftAtTheDeviceSize) {
  // Bytes divided by 255, the same scale PixelAt returns.
  const Color sky(0x9F / 255.0f, 0xD8 / 255.0f, 0xF5 / 255.0f, 1);
  struct Case {
    bool landscape;
    int width, height;
  };
  // The window options stay at their 540 by 960 default in both cases; landscape alone swaps the
  // sides.
  for (const Case c : {Case{false, 540, 960}, Case{true, 960, 540}}) {
    SCOPED_TRACE(c.landscape ? "landscape" : "portrait");
    Harness h({.scene = "RenderCheck", .landscape = c.landscape});
    ASSERT_TRUE(h.started()) << h.error();
    h.RunFrames(10);
    EXPECT_TRUE(test::ColorNear(h.Pixel(c.width / 2, 5), sky));
    EXPECT_TRUE(test::ColorNear(h.Pixel(c.width - 1, 5), sky)) << "the right edge is inside";
    EXPECT_FALSE(test::Near(h.Pixel(c.width / 2, c.height - 5), sky)) << "the ground is at the bottom";
    // Row 5 from the top is height - 1 - 5 = height - 6 from the bottom. Both calls read the same
    // frame, so the colours must be equal, not just near.
    EXPECT_EQ(h.Pixel(c.width / 2, 5), h.PixelAt(c.width / 2, c.height - 6)) << "the same screen, flipped";
    // Columns run from 0 to width - 1, so x = width is the first one outside.
    EXPECT_EQ(h.Pixel(c.width, 0), Color(0, 0, 0, 0)) << "outside the device";
  }
}

TEST(HarnessClock, SetsTheGameClockAndRefusesWhatIsNoDate) {
  // Starting at 0 keeps the system's time out of the test.
  Harness h({.scene = "PaintCheck", .now = 0});
  ASSERT_TRUE(h.started()) << h.error();
  ASSERT_TRUE(h.SetClock("2027-01-02T03:04:05Z"));
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "2027-01-02T03:04:05Z");
  // 120 frames of 1/60 s move the game's clock by two seconds, however long they take to run.
  h.RunSeconds(2);
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "2027-01-02T03:04:07Z") << "and runs on with the frames";
  // 86400 seconds are one day, hence the second of January 1970.
  h.SetClock(86400);
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "1970-01-02T00:00:00Z");
  bool set = true;
  EXPECT_NONFATAL_FAILURE(set = h.SetClock("tomorrow"), "tomorrow");
  EXPECT_FALSE(set);
  EXPECT_EQ(Clock::FormatIso8601(Clock::now()), "1970-01-02T00:00:00Z") << "left as it was";
}

}  // namespace
}  // namespace sp
