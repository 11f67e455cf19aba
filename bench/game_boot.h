#pragma once
// The whole game booted headless at 540 x 960 with a fresh data folder, for benchmarks that play it.
#include <memory>
#include <string>

#include "app/game_runtime.h"
#include "app/launch_options.h"
#include "platform/core/log.h"

namespace sp::bench {

inline std::unique_ptr<GameRuntime> BootGame(const std::string& dataDir) {
  LaunchOptions o;
  o.headless = true;
  o.dataDir = dataDir;
  o.assetsDir = SPRAYSHOP_ASSET_DIR;
  o.fixedStep = 1.0 / 60;
  o.seed = 7;
  std::string error;
  auto rt = GameRuntime::Start(o, &error);
  if (!rt) Log::Error("The game did not start: {}", error);
  return rt;
}

}  // namespace sp::bench
