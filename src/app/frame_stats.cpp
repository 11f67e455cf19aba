/*
 * Records a wall and processor time for each frame, derives content scene switches from what the
 * frames report, and prints both as JSON. BeginFrame takes the readings that EndFrame subtracts,
 * so they are called in pairs and on the same thread, since the processor clock is per thread. The
 * results stay in memory until Write formats them through ToJson.
 */
#include "app/frame_stats.h"

#include <chrono>
#include <ctime>
#include <fmt/format.h>

#include "app/process_stats.h"
#include "platform/storage/output_file.h"
#include "platform/core/log.h"

namespace sp {

namespace {
double WallMs() {
  using namespace std::chrono;
  // The steady clock's zero point is arbitrary, so only differences between two readings mean
  // anything; setting the system time does not disturb them.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The frame thread's own processor time; loads and encoders on other threads do not count.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", int(c));
    else out += c;
  }
  return out + "\"";
}
}  // namespace

void FrameStats::BeginFrame() {
  m_frameStartWall = WallMs();
  m_frameStartCpu = CpuMs();
}

void FrameStats::EndFrame(const std::string& contentScene, bool loadingScreen, bool drawn, int uiDraws) {
  const double wall = WallMs();
  Frame f{contentScene, CpuMs() - m_frameStartCpu, wall - m_frameStartWall, false, drawn, drawn ? uiDraws : 0};
  // The ask happens somewhere inside this frame; counting from its start never under-reports.
  if (!m_switching && loadingScreen && !m_wasLoading) {
    m_switching = true;
    m_switchStart = m_frameStartWall;
    m_switchFrom = m_scene;
  }
  // Copied before the switch can end below, so the frame that completes it is still marked.
  f.switching = m_switching;
  // Frames showing "Main" or still the old scene keep the switch open. A switch asked for in a
  // frame begun at 1000 ms and completed by one ending at 1450 ms is stored as 450 ms.
  if (m_switching && contentScene != "Main" && contentScene != m_switchFrom) {
    m_switches.push_back({m_switchFrom, contentScene, wall - m_switchStart});
    m_switching = false;
  }
  // Negative means not reached yet, so only the first such frame sets it.
  if (m_firstTitleFrameMs < 0 && contentScene == "UI" && !loadingScreen) m_firstTitleFrameMs = MillisecondsSinceProcessStart();
  m_wasLoading = loadingScreen;
  m_scene = contentScene;
  m_frames.push_back(std::move(f));
}

std::string FrameStats::ToJson(double peakRssMb, double peakTextureMb) const {
  std::string out = fmt::format("{{\"firstTitleFrameMs\": {:.1f},\n \"frames\": [", m_firstTitleFrameMs);
  for (size_t i = 0; i < m_frames.size(); ++i) {
    const Frame& f = m_frames[i];
    // An undrawn frame has no UI draws to count.
    const std::string draws = f.drawn ? fmt::format("\"drawn\": true, \"uiDraws\": {}", f.uiDraws) : std::string("\"drawn\": false");
    // The comma goes before each entry but the first, which keeps an empty list valid JSON.
    // Doubled braces are fmt's way to print one.
    out += fmt::format("{}\n  {{\"scene\": {}, \"cpuMs\": {:.3f}, \"wallMs\": {:.3f}, \"switching\": {}, {}}}", i ? "," : "", Quoted(f.scene),
                       f.cpuMs, f.wallMs, f.switching ? "true" : "false", draws);
  }
  out += "],\n \"sceneSwitches\": [";
  for (size_t i = 0; i < m_switches.size(); ++i)
    out += fmt::format("{}\n  {{\"from\": {}, \"to\": {}, \"ms\": {:.1f}}}", i ? "," : "", Quoted(m_switches[i].from), Quoted(m_switches[i].to),
                       m_switches[i].ms);
  out += fmt::format("],\n \"peakRssMb\": {:.1f},\n \"peakTextureMb\": {:.1f}}}\n", peakRssMb, peakTextureMb);
  return out;
}

bool FrameStats::Write(const std::string& path, double peakRssMb, double peakTextureMb) const {
  if (OutputFile::Write(path, ToJson(peakRssMb, peakTextureMb))) return true;
  Log::Error("The run's figures could not be written to \"{}\".", path);
  return false;
}

}  // namespace sp
