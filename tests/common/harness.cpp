#include "common/harness.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/gles_device.h"
#include "platform/render/gles_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"

namespace sp {

namespace {
std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sprayshop-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}
}  // namespace

Harness::Harness(HarnessOptions o) {
  m_dataDir = o.dataDir;
  if (m_dataDir.empty()) {
    m_dataDir = MakeTempDir();
    m_ownsDir = true;
  }
  Log::SetEcho(std::getenv("SPRAYSHOP_TEST_LOG") != nullptr);
  Log::ClearLines();
  LaunchOptions lo;
  lo.headless = true;
  lo.dataDir = m_dataDir;
  lo.fixedStep = o.fixedStep;
  lo.now = o.now;
  lo.seed = o.seed;
  lo.lang = o.lang;
  lo.scene = o.scene;
  lo.catalogueUrl = o.catalogueUrl;
  lo.scriptedServices = !o.desktopServices;
  lo.consentRegion = o.consentRegion;
  lo.adsLatency = o.adsLatency;
  lo.updateAvailable = o.updateAvailable;
  lo.assetsDir = o.assetsDir.empty() ? std::string(SPRAYSHOP_ASSET_DIR) : o.assetsDir;
  lo.configFile = std::string(SPRAYSHOP_BINARY_DIR) + "/config/deployment.json";
  m_runtime = GameRuntime::Start(lo, &m_error);
}

Harness::~Harness() {
  m_runtime.reset();
  Log::SetEcho(true);
  if (m_ownsDir) {
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
  }
}

void Harness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) m_runtime->Step();
}

void Harness::RunSeconds(double seconds) {
  RunFrames(int(seconds / m_runtime->options().fixedStep + 0.5));
}

void Harness::TapAt(Vector2 p) {
  Input::FeedPress(p);
  RunFrames(1);
  Input::FeedRelease(p);
  RunFrames(1);
}

void Harness::Drag(Vector2 from, Vector2 to, int frames) {
  Input::FeedPress(from);
  RunFrames(1);
  for (int i = 1; i <= frames; ++i) {
    Input::FeedMove(glm::mix(from, to, float(i) / float(frames)));
    RunFrames(1);
  }
  Input::FeedRelease(to);
  RunFrames(1);
}

bool Harness::Screenshot(const std::string& path) {
  auto* r = m_runtime->engine().GetSystem<GlesRenderer>();
  return r && r->SaveScreenshot(path);
}

Color Harness::PixelAt(int x, int y) {
  auto* r = m_runtime->engine().GetSystem<GlesRenderer>();
  std::vector<uint8_t> rgba;
  if (!r || !r->device().ReadScreen(rgba)) return {0, 0, 0, 0};
  const int w = r->options().width, hgt = r->options().height;
  if (x < 0 || y < 0 || x >= w || y >= hgt || rgba.size() < size_t(w) * hgt * 4) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Preferences& Harness::prefs() { return Preferences::instance(); }

}  // namespace sp
