/*
 * Loads the RenderCheck scene, lets it run thirty frames and compares single screen pixels with
 * the colors expected at fixed places. Component types are registered before the load, since the
 * scene file refers to them.
 */
#include <gtest/gtest.h>

#include "common/render_fixture.h"
#include "platform/core/screen.h"
#include "platform/render/render_components.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_components.h"

namespace sp {
namespace {

using test::Near;

class RenderCheck : public test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RegisterRenderComponents();
    RegisterUIComponents();
    Assets::SetRoot(SPRAYSHOP_ASSET_DIR);
    ASSERT_NE(engine->AddSystem(std::make_unique<SceneManager>())->LoadNow("RenderCheck"), nullptr);
    Step(30);
  }
};

TEST_F(RenderCheck, ShowsSkyGroundModelPanelAndButtonWhereTheSceneSaysWithoutErrors) {
  for (const LogLine& l : Log::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  // Screen y grows upward here: the sky is sampled at 940, the ground at 400. Pictures in the
  // binary's test count from the top.
  EXPECT_TRUE(Near(ScreenPixel(270, 940), Color(0x9F / 255.0f, 0xD8 / 255.0f, 0xF5 / 255.0f, 1))) << "sky above";
  const Color ground = ScreenPixel(20, 400);
  EXPECT_GT(ground.g, ground.b + 0.1f) << "green ground";
  const Color panel = ScreenPixel(60, 300);
  EXPECT_GT(panel.r, 0.9f) << "the cream panel";
  const Color button = ScreenPixel(200, 213);
  EXPECT_GT(button.g, button.r + 0.2f) << "the green button";
  // The character stands left of the centre, above the panel: neither sky nor ground colored.
  int notBackground = 0;
  // Thirty samples, y 380 to 612; one counts when it differs from both sky and ground.
  for (int y = 380; y < 620; y += 8) {
    const Color c = ScreenPixel(150, y);
    notBackground += !Near(c, ScreenPixel(270, 940), 0.08f) && !Near(c, ground, 0.08f);
  }
  EXPECT_GT(notBackground, 10);
}

}  // namespace
}  // namespace sp
