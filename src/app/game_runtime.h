#pragma once
// One run of the game: the data directory, log, settings and preferences, the engine with its
// systems and the main scene. The binary and the test harness start it the same way.
#include <memory>
#include <string>

#include "app/launch_options.h"

namespace sp {

class Autoplay;
class Engine;
class FrameStats;
class InputRecorder;

class GameRuntime {
 public:
  // nullptr, with *error set, when the game cannot start (e.g. the data directory is not writable).
  static std::unique_ptr<GameRuntime> Start(const LaunchOptions& options, std::string* error);
  ~GameRuntime();

  Engine& engine() { return *m_engine; }
  const LaunchOptions& options() const { return m_options; }
  const std::string& dataDir() const { return m_dataDir; }
  Autoplay* autoplay() const { return m_autoplay; }  // with --autoplay
  void Step();  // one frame of the fixed step, or of the clock, then that frame's --screenshot-at / --ui-map-at
  int Run();    // frames until quit or --frames; the exit code (1 when the autoplay could not go on)

 private:
  GameRuntime();
  void WriteFrameOutputs(long long frame);
  bool PictureRead() const;  // this frame's picture goes to a file, so it must be drawn
  void EndFrameStats();
  LaunchOptions m_options;
  std::string m_dataDir;
  std::unique_ptr<Engine> m_engine;
  std::unique_ptr<InputRecorder> m_recorder;
  std::unique_ptr<FrameStats> m_stats;
  Autoplay* m_autoplay{nullptr};
  double m_lastClock{-1};
  long long m_steps{0};  // of this runtime, counting the one under way
};

void RegisterAllComponents();  // once per process

}  // namespace sp
