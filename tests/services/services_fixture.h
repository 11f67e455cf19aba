#pragma once
// The game booted on the scripted services, with the UTC clock pinned so tests can move it.
#include <gtest/gtest.h>

#include "common/harness.h"
#include "core/app.h"
#include "core/game.h"
#include "platform/core/engine.h"
#include "platform/sdk/scripted_ads_sdk.h"
#include "platform/sdk/scripted_consent_sdk.h"
#include "platform/sdk/scripted_store_services.h"
#include "platform/sdk/service_clock.h"
#include "services/ads_manager.h"

namespace sp {

struct ServicesFixture : ::testing::Test {
  static constexpr double kT0 = 1'750'000'000;  // a fixed UTC moment
  Harness h;
  ScriptedServices s{};

  void SetUp() override {
    ASSERT_TRUE(h.started()) << h.error();
    s = h.services();
    SetNowUtcSecondsForTests(kT0);
  }
  void TearDown() override { ClearNowUtcOverride(); }

  AdsManager& ads() { return AdsManager::instance(); }
  Game& game() { return *App::instance()->game(); }
  void Frame(int n = 1) { h.RunFrames(n); }
  // A trip to the background of that many seconds on the UTC clock (long enough for an app-open ad).
  void Resume(double seconds = 31) {
    h.runtime().engine().SetAppPaused(true);
    SetNowUtcSecondsForTests(NowUtcSeconds() + seconds);
    h.runtime().engine().SetAppPaused(false);
  }
  // The game's first frame starts the ads; consent is answered and the SDK starts.
  void StartAds(bool canRequest = true) {
    s.consent->canRequest = canRequest;
    Frame();
    s.consent->CompleteUpdate();
    Frame();
    s.ads->CompleteInitialize(InitializationStatus{{"HouseAds", AdapterState::Ready}});
    Frame();
  }
  std::shared_ptr<ScriptedAd> Loaded(AdFormat format) {
    auto ad = s.ads->CompleteLoad(format);
    Frame();
    return ad;
  }
};

}  // namespace sp
