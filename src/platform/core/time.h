#pragma once
// Frame time of the engine. Tests and deterministic runs drive a fixed frame duration.
namespace sp {

class Time {
 public:
  static float deltaTime() { return s_deltaTime; }                  // scaled seconds of this frame
  static float unscaledDeltaTime() { return s_unscaledDeltaTime; }  // seconds of this frame
  static double time() { return s_time; }                           // scaled seconds since start
  static double unscaledTime() { return s_unscaledTime; }
  static double realtimeSinceStartup() { return s_unscaledTime; }   // follows the fixed step in deterministic runs
  static float timeScale() { return s_timeScale; }
  static void setTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
  static long long frameCount() { return s_frameCount; }
  // On in fixed-step runs: work that finishes in the background (scene reads, video pictures, web
  // requests, service answers) is delivered at a frame the run decides, waiting for it if need be,
  // so the run repeats exactly. Off, nothing waits and work arrives whenever it is done.
  static bool deterministic() { return s_deterministic; }
  static void setDeterministic(bool on) { s_deterministic = on; }

  static void Reset();
  static void Advance(float unscaledSeconds);  // the engine's time step, once per frame

 private:
  static inline float s_deltaTime{0};
  static inline float s_unscaledDeltaTime{0};
  static inline double s_time{0};
  static inline double s_unscaledTime{0};
  static inline float s_timeScale{1};
  static inline long long s_frameCount{0};
  static inline bool s_deterministic{false};
};

}  // namespace sp
