/*
 * Tests loading scenes in the background: workers decode the assets, the frame thread prepares
 * them for drawing, and then the scene's objects are built. Slow stands in for an asset; it counts
 * its loads in shared atomics and stops each one at a Gate, so a test can hold decodes in flight,
 * step frames and look at the progress before letting them go. SlowHolder is the component that
 * names such assets in the scene files. The fixture resets the shared state and steps the engine
 * until a condition holds. A test that closed the gate must open it before it waits for a load to
 * finish.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"

namespace sp {
namespace {

// Holds loads back until the test lets them through, so it sees them in flight without timing them.
class Gate {
 public:
  void Close() { Set(0); }
  // A negative count is not used up by Pass, so loads go through without limit until the next
  // Close or Let.
  void Open() { Set(-1); }
  void Let(int loads) { Set(loads); }  // that many more through, then closed again
  // Called on the loading thread. Waits while the count is 0, then takes one pass if they are
  // counted: after Let(2) a third caller waits. The condition is checked again under the lock
  // after each wake-up, so two threads cannot take the same pass.
  void Pass() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_passes != 0; });
    if (m_passes > 0) --m_passes;
  }

 private:
  // Replaces the count instead of adding to it. The lock is released before the wake-up, so woken
  // threads can take it at once, and all are woken because Let may free several of them.
  void Set(int passes) {
    {
      std::lock_guard lock(m_mutex);
      m_passes = passes;
    }
    m_changed.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_passes{-1};  // -1: open
};

// An asset that counts its loads and where they ran; a file that exists loads, once the gate lets it.
struct Slow {
  // The counters belong to the type, so tests share them and must reset those they check. They are
  // atomic because workers change them while the frame thread reads.
  static inline std::atomic<int> loads{0};
  static inline std::atomic<int> inFlight{0};
  static inline std::atomic<int> mostInFlight{0};  // loads seen running side by side
  static inline std::atomic<int> finished{0};
  static inline std::atomic<int> onFrameThread{0};
  // Not atomic: it has to be set before a load starts on another thread.
  static inline std::thread::id frameThread{};
  static inline Gate gate{};
  // Reports failure by returning null with the reason in why. A missing file passes the counters
  // and the gate first, so it counts as a load too.
  static std::shared_ptr<Slow> LoadAsset(const std::string& fullPath, std::string* why) {
    ++loads;
    if (std::this_thread::get_id() == frameThread) ++onFrameThread;
    // Keeps the result of this very increment. Reading the counter again could give a number that
    // another load has changed meanwhile.
    const int running = ++inFlight;
    // Raises the maximum without a lock. A failed exchange puts the current value into most, and
    // the loop tries again only while running is larger: with running 3, it replaces a 2 but gives
    // way to a 4.
    for (int most = mostInFlight; running > most && !mostInFlight.compare_exchange_weak(most, running);) {
    }
    gate.Pass();
    // Goes down before finished goes up, so once a test sees its loads finished, none of them is
    // still counted as in flight.
    --inFlight;
    ++finished;
    if (!std::filesystem::exists(fullPath)) {
      *why = "no such file";
      return nullptr;
    }
    return std::make_shared<Slow>();
  }
  // Made without touching the load counter, so a placeholder does not disturb the expected counts.
  static std::shared_ptr<Slow> Placeholder() { return std::make_shared<Slow>(); }
  static inline std::atomic<int> prepared{0};  // handed to the GPU, which happens on the frame thread only
  static inline std::atomic<int> preparedElsewhere{0};
  void PrepareForDraw() {
    ++prepared;
    if (std::this_thread::get_id() != frameThread) ++preparedElsewhere;
  }
};

// Holds assets both singly and in a list, so a load has to find references in either kind of
// field.
class SlowHolder : public Behaviour {
 public:
  std::shared_ptr<Slow> m_one{};
  std::vector<std::shared_ptr<Slow>> m_many{};
  static inline int created{0};
  // -1 means no holder has been created yet, which differs from one created with 0 assets
  // prepared.
  static inline int preparedAtCreation{-1};
  static void DescribeFields(Fields<SlowHolder>& f) { f.Field("m_one", &SlowHolder::m_one).Field("m_many", &SlowHolder::m_many); }

 protected:
  // Notes the count at this moment, because a total read after the load could not tell whether the
  // assets were prepared before or after creation.
  void OnCreated() override {
    ++created;
    preparedAtCreation = Slow::prepared;
  }
};

class SceneLoads : public ::testing::Test {
  test::LogCapture m_log{};

 protected:
  void SetUp() override {
    auto& registry = ComponentRegistry::instance();
    if (!registry.Find("SlowHolder")) registry.Register<SlowHolder>("SlowHolder");
    std::filesystem::create_directories(dir + "/scenes");
    Assets::SetRoot(dir);
    // The content does not matter, as Slow just checks that the file exists.
    for (const char* f : {"a.bin", "b.bin", "c.bin"}) std::ofstream(dir + "/" + f) << "x";
    // Four references but three files, since a.bin appears twice. A full load therefore counts 3.
    Write("Shop", R"({"objects": [{"name": "A", "components": [
        {"type": "SlowHolder", "m_one": "a.bin", "m_many": ["b.bin", "c.bin", "a.bin"]}]}]})");
    Slow::loads = 0;
    Slow::mostInFlight = 0;
    Slow::finished = 0;
    Slow::prepared = 0;
    Slow::preparedElsewhere = 0;
    SlowHolder::preparedAtCreation = -1;
    Slow::onFrameThread = 0;
    // The test body runs on the same thread as SetUp and steps the engine there, so this is the
    // frame thread.
    Slow::frameThread = std::this_thread::get_id();
    Slow::gate.Open();
    SlowHolder::created = 0;
    Log::ClearLines();
  }
  // Runs before the engine member is destroyed, so workers held at the gate are free by then.
  // Deterministic time is a global setting and would carry over into the next test.
  void TearDown() override {
    Slow::gate.Open();  // a failed test must not leave a worker waiting
    Time::setDeterministic(false);
  }
  void Write(const std::string& name, const std::string& json) { std::ofstream(dir + "/scenes/" + name + ".json") << json; }

  // Steps frames as a window would until `done` holds, recording the progress of `op` after each;
  // false after 20 s, far beyond any of these loads (the workers run on their own threads).
  template <class F> bool StepUntil(F done, const std::shared_ptr<AsyncOperation>& op = nullptr, std::vector<float>* progress = nullptr) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      engine.Step(1.0f / 60);
      // A caller that passes progress has to pass op as well.
      if (progress) progress->push_back(op->progress());
      std::this_thread::yield();
    }
    return true;
  }
  bool StepUntilDone(const std::shared_ptr<AsyncOperation>& op, std::vector<float>* progress = nullptr) {
    return StepUntil([&] { return op->isDone(); }, op, progress);
  }

  test::TempDir m_tmp{};
  std::string dir{m_tmp.path()};
  Engine engine;
  SceneManager& scenes = *engine.AddSystem(std::make_unique<SceneManager>());
};

// While collecting, Load returns null and notes what is missing from the cache. Four calls leave
// two jobs: a.bin is noted once, and the path that leaves the root not at all.
TEST(AssetsCollecting, RecordsMissesOnceWithoutLoadingOrLoggingAndPrefetchFillsTheCache) {
  test::LogCapture log;
  test::TempDir tmp;
  Assets::SetRoot(tmp.path());
  std::ofstream(tmp.path() + "/a.bin") << "x";
  Slow::loads = 0;
  Slow::gate.Open();

  Assets::Prefetch prefetch;
  Assets::CollectInto(&prefetch);
  EXPECT_EQ(Assets::Load<Slow>("a.bin"), nullptr);
  EXPECT_EQ(Assets::Load<Slow>("a.bin"), nullptr);
  EXPECT_EQ(Assets::Load<Slow>("gone.bin"), nullptr);
  EXPECT_EQ(Assets::Load<Slow>("../outside.bin"), nullptr);
  // Ends the collecting; without it the loads further down would be noted instead of carried out.
  Assets::CollectInto(nullptr);
  EXPECT_EQ(Slow::loads, 0);
  EXPECT_EQ(prefetch.size(), 2u) << "one job per asset";
  EXPECT_TRUE(Log::Lines().empty()) << "collecting logs nothing";

  std::thread worker([&] { prefetch.Run(); });
  worker.join();
  EXPECT_EQ(Slow::loads, 2);
  EXPECT_TRUE(Log::Lines().empty()) << "a prefetch that fails leaves the message to the build";

  auto a = Assets::Load<Slow>("a.bin");
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(Assets::Load<Slow>("a.bin"), a);
  EXPECT_EQ(Slow::loads, 2) << "the prefetched asset is a cache hit";
  // The failed prefetch kept quiet. The message comes now, because this caller can say which scene
  // and object asked.
  EXPECT_EQ(Assets::Load<Slow>("gone.bin", "Shop.json: object \"A\""), nullptr);
  EXPECT_TRUE(test::Logged({"Shop.json: object \"A\"", "gone.bin", "cannot be loaded"}));
}

// Four files are noted, and with no time allowed each call deals with one of them. The last call
// returns true, while just three assets were prepared because gone.bin has nothing to hand over.
TEST(AssetsPrefetch, PrepareHandsAtLeastOneAssetToTheGpuPerCallUntilAllAre) {
  test::LogCapture log;
  test::TempDir tmp;
  Assets::SetRoot(tmp.path());
  for (const char* f : {"a.bin", "b.bin", "c.bin"}) std::ofstream(tmp.path() + "/" + f) << "x";
  Slow::gate.Open();
  Slow::frameThread = std::this_thread::get_id();
  Slow::prepared = 0;
  Assets::Prefetch prefetch;
  Assets::CollectInto(&prefetch);
  for (const char* f : {"a.bin", "b.bin", "gone.bin", "c.bin"}) Assets::Load<Slow>(f);
  Assets::CollectInto(nullptr);
  prefetch.Run(nullptr, 2);
  std::vector<bool> done;
  for (int i = 0; i < 4; ++i) done.push_back(prefetch.Prepare(std::chrono::milliseconds(0)));
  EXPECT_EQ(done, (std::vector<bool>{false, false, false, true})) << "one per call with no time to spare; the missing file counts as done";
  EXPECT_EQ(Slow::prepared, 3);
  EXPECT_TRUE(prefetch.Prepare(std::chrono::milliseconds(0)));
  EXPECT_EQ(Slow::prepared, 3) << "each asset once";
}

TEST_F(SceneLoads, ABackgroundLoadDecodesItsAssetsOnWorkersWhileFramesGoOn) {
  Slow::gate.Close();
  std::vector<float> progress;
  auto op = scenes.LoadSceneAsync("Shop");
  // Waits for a decode to be in flight instead of counting frames, since workers start in their
  // own time.
  ASSERT_TRUE(StepUntil([] { return Slow::inFlight > 0; }, op, &progress)) << "the decodes never started";
  // The gate is still closed here. If the frame thread waited for the assets, these steps would
  // not return.
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_FALSE(op->isDone()) << "frames go on while the assets load";
  EXPECT_EQ(SlowHolder::created, 0);
  Slow::gate.Open();
  ASSERT_TRUE(StepUntilDone(op, &progress));
  EXPECT_EQ(Slow::loads, 3);
  EXPECT_EQ(Slow::onFrameThread, 0) << "the frame thread decoded nothing";
  EXPECT_EQ(SlowHolder::preparedAtCreation, 3) << "every asset went to the GPU before the scene's first object was created";
  EXPECT_EQ(Slow::preparedElsewhere, 0) << "GPU work stays on the frame thread";
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(SlowHolder::created, 1);
  Scene* s = scenes.GetSceneByName("Shop");
  ASSERT_NE(s, nullptr);
  auto* holder = s->Find("A")->GetComponent<SlowHolder>();
  ASSERT_EQ(holder->m_many.size(), 3u);
  EXPECT_EQ(holder->m_many[2], holder->m_one) << "one shared asset per file";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "the bar never goes back";
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(test::Logged({"Scene \"Shop\" loaded"}));
}

// Runs once with one worker and once with four. The scene and file names differ per round, so the
// second finds nothing already decoded.
TEST_F(SceneLoads, ManyAssetsLoadSideBySideOnTheWorkersSetAndTheProgressFollowsThem) {
  for (int workers : {1, 4}) {
    SCOPED_TRACE(testing::Message() << workers << " workers");
    const std::string name = "Big" + std::to_string(workers);
    std::string many;
    for (int i = 0; i < 16; ++i) {
      const std::string file = name + "_" + std::to_string(i) + ".bin";
      std::ofstream(dir + "/" + file) << "x";
      many += (i ? ", \"" : "\"") + file + "\"";
    }
    Write(name, R"({"objects": [{"name": "A", "components": [{"type": "SlowHolder", "m_many": [)" + many + "]}]}]}");
    // SetUp runs once per test, not per round, so the counters are reset here.
    Slow::loads = 0;
    Slow::mostInFlight = 0;
    scenes.setWorkerCount(workers);
    Slow::gate.Close();
    std::vector<float> progress;
    auto op = scenes.LoadSceneAsync(name);
    // With the gate closed, reaching this number shows that so many decodes run at the same time.
    ASSERT_TRUE(StepUntil([&] { return Slow::inFlight == workers; }, op, &progress)) << Slow::inFlight << " in flight";
    Slow::gate.Let(8);
    ASSERT_TRUE(StepUntil([&] { return op->progress() > 0; }, op, &progress));
    // Eight of 16 assets may pass, and assets make up 0.9 of the bar, so the limit is 0.9 * 8 / 16
    // = 0.45. Fewer may have finished by now, hence an upper bound and not an exact value.
    EXPECT_LE(op->progress(), 0.9f * 8 / 16) << "the bar follows the assets loaded, no further";
    Slow::gate.Open();
    ASSERT_TRUE(StepUntilDone(op, &progress));
    EXPECT_EQ(Slow::loads, 16);
    EXPECT_EQ(Slow::onFrameThread, 0);
    EXPECT_EQ(Slow::mostInFlight, workers) << "one decode per worker at a time, every worker busy";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "the bar never goes back";
    Scene* big = scenes.GetSceneByName(name);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Find("A")->GetComponent<SlowHolder>()->m_many.size(), 16u);
  }
}

// A swap unloads the old scene before the new one loads; what both use is not decoded twice.
TEST_F(SceneLoads, AssetsOfTheLastTwoUnloadedScenesStayDecoded) {
  Write("Other", R"({"objects": [{"name": "B", "components": [{"type": "SlowHolder", "m_one": "b.bin"}]}]})");
  Write("Third", R"({"objects": [{"name": "C", "components": [{"type": "SlowHolder", "m_one": "c.bin"}]}]})");
  // Asks for the unload before the load, so the old scene is not there to keep shared assets
  // alive. The first call has no scene to leave and passes null.
  auto swap = [&](Scene* from, const std::string& to) {
    if (from) scenes.UnloadSceneAsync(from);
    auto op = scenes.LoadSceneAsync(to);
    EXPECT_TRUE(StepUntilDone(op)) << to;
    return scenes.GetSceneByName(to);
  };
  Scene* shop = swap(nullptr, "Shop");
  ASSERT_EQ(Slow::loads, 3);
  Scene* other = swap(shop, "Other");
  EXPECT_EQ(Slow::loads, 3) << "b.bin was still decoded from \"Shop\"";
  // Shop and Other are now the last two scenes unloaded. Shop used c.bin, so Third finds it ready.
  Scene* third = swap(other, "Third");
  EXPECT_EQ(Slow::loads, 3) << "c.bin outlived a scene that does not use it";
  // Now the last two are Other and Third, which hold b.bin and c.bin. Of Shop's three files a.bin
  // alone has to be decoded again, giving 3 + 1 = 4.
  swap(third, "Shop");
  EXPECT_EQ(Slow::loads, 4) << "a.bin was freed after two unloads without it: nothing is kept for ever";
}

TEST_F(SceneLoads, AHeldBackLoadWaitsAtNinetyWithItsAssetsLoaded) {
  auto op = scenes.LoadSceneAsync("Shop");
  op->setAllowSceneActivation(false);
  ASSERT_TRUE(StepUntil([&] { return op->progress() >= 0.9f; }));
  // One more frame, to show that the load stays put although nothing is left to decode.
  engine.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(Slow::loads, 3);
  EXPECT_EQ(SlowHolder::created, 0);
  op->setAllowSceneActivation(true);
  engine.Step(1.0f / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SlowHolder::created, 1);
  EXPECT_EQ(Slow::loads, 3) << "the build found every asset ready";
}

TEST_F(SceneLoads, ACancelledLoadWhoseAssetsAreStillLoadingNeverArrives) {
  Slow::gate.Close();
  int loaded = 0;
  scenes.sceneLoaded.Add(this, [&](Scene&, LoadSceneMode) { ++loaded; });
  auto op = scenes.LoadSceneAsync("Shop");
  ASSERT_TRUE(StepUntil([] { return Slow::inFlight > 0; })) << "the worker never started";
  // Ends the operation at once, as done and failed, while its worker is still held at the gate.
  scenes.CancelLoad(op);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  Slow::gate.Open();
  ASSERT_TRUE(StepUntil([] { return Slow::finished == 3; })) << "the dropped worker finishes its assets";
  // Gives a late result the chance to turn up, so the checks below would notice it.
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(scenes.GetSceneByName("Shop"), nullptr);
  EXPECT_EQ(SlowHolder::created, 0);
  scenes.sceneLoaded.Remove(this);
}

TEST_F(SceneLoads, ShuttingDownWhileAssetsLoadWaitsForTheWorker) {
  Slow::gate.Close();
  scenes.LoadSceneAsync("Shop");
  ASSERT_TRUE(StepUntil([] { return Slow::inFlight > 0; })) << "the worker never started";
  // Needs a thread of its own: UnloadAll blocks this one until the worker is through, so opening
  // the gate after it would come too late.
  std::thread opener([] { Slow::gate.Open(); });  // whenever it runs, the shutdown waits for the worker
  scenes.UnloadAll();
  EXPECT_EQ(Slow::inFlight, 0) << "no load runs on once the scenes are gone";
  opener.join();
  EXPECT_EQ(scenes.sceneCount(), 0);
  EXPECT_EQ(SlowHolder::created, 0);
}

TEST_F(SceneLoads, AMissingAssetIsLoggedOnceWhereTheSceneAsksForIt) {
  Write("Broken", R"({"objects": [{"name": "A", "components": [{"type": "SlowHolder", "m_one": "gone.bin"}]}]})");
  auto op = scenes.LoadSceneAsync("Broken");
  ASSERT_TRUE(StepUntilDone(op));
  EXPECT_FALSE(op->failed()) << "a missing asset shows as its placeholder";
  int lines = 0;
  // The comparison adds 1 for a line that names the file and 0 for another. The background decode
  // and the build both meet the missing file, but one line must come of it.
  for (const LogLine& l : Log::Lines()) lines += l.text.find("gone.bin") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(test::Logged({"object \"A\", component SlowHolder, field \"m_one\"", "cannot be loaded"}));
}

// With a fixed step the outcome must not depend on worker timing, so a single step does the
// decoding and the build. The gate is open from SetUp; a closed one would block that step.
TEST_F(SceneLoads, FixedStepRunsLoadEverythingAtTheFirstFrame) {
  Time::setDeterministic(true);
  auto op = scenes.LoadSceneAsync("Shop");
  engine.Step(1.0f / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SlowHolder::created, 1);
  EXPECT_EQ(Slow::loads, 3);
}

}  // namespace
}  // namespace sp
