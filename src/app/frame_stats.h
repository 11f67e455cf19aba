#pragma once
// Per-frame timings of a run and its content scene switches, written as JSON at exit (--stats).
// A switch lasts from the frame that asks for the new content scene (the loading screen comes up)
// to the end of the new scene's first frame; its frames are marked switching.
#include <string>
#include <vector>

namespace sp {

class FrameStats {
 public:
  void BeginFrame();
  // After the frame: the content scene shown ("Main" while none is), whether the loading screen is up,
  // whether its picture was drawn and with how many UI draws.
  void EndFrame(const std::string& contentScene, bool loadingScreen, bool drawn, int uiDraws);
  std::string ToJson(double peakRssMb, double peakTextureMb) const;
  bool Write(const std::string& path, double peakRssMb, double peakTextureMb) const;  // false (and an error in the log) when it cannot

  struct Frame {
    std::string scene{};
    double cpuMs{0};
    double wallMs{0};
    bool switching{false};
    bool drawn{true};
    int uiDraws{0};  // only meaningful when drawn
  };
  struct Switch {
    std::string from{};
    std::string to{};
    double ms{0};
  };
  const std::vector<Frame>& frames() const { return m_frames; }
  const std::vector<Switch>& switches() const { return m_switches; }
  double firstTitleFrameMs() const { return m_firstTitleFrameMs; }

 private:
  std::vector<Frame> m_frames{};
  std::vector<Switch> m_switches{};
  double m_firstTitleFrameMs{-1};
  double m_frameStartWall{0};
  double m_frameStartCpu{0};
  double m_switchStart{0};
  bool m_switching{false};
  bool m_wasLoading{false};
  std::string m_scene{"Main"};  // the content scene before this frame
  std::string m_switchFrom{};
};

}  // namespace sp
