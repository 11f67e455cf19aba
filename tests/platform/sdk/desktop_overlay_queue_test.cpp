#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/harness.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/desktop_overlay.h"
#include "services/ads_manager.h"

namespace sp {
namespace {

using Kind = DesktopOverlay::Kind;

DesktopOverlay& Overlay() { return DesktopOverlay::instance(); }
std::string OverlayName() { return Overlay().root() ? Overlay().root()->name() : ""; }

// What the game hears of the overlays: the pauses and resumes, in order.
class PauseLog : public Behaviour {
 public:
  void OnAppPause(bool paused) override { heard.push_back(paused); }
  std::vector<bool> heard;
};

const char* KindName(Kind k) {
  static const char* names[] = {"Consent", "Update", "Review", "Ad"};
  return names[int(k)];
}

std::string OrderName(const std::vector<Kind>& order) {
  std::string name;
  for (Kind k : order) name += KindName(k);
  return name;
}

// Every order in which the four owners can ask: the first shows at once, the others wait and then
// show in the fixed order (consent, update, review, ad), each built once, with one pause and one
// resume around the whole line.
TEST(OverlayLine, EachOwnerGetsItsTurnInOrderAndNoneIsDropped) {
  Harness h;
  h.RunFrames(5);
  auto* pauses = SceneObject::Create("PauseLog")->AddComponent<PauseLog>();
  std::vector<Kind> asked{Kind::Consent, Kind::Update, Kind::Review, Kind::Ad};
  do {
    SCOPED_TRACE(OrderName(asked));
    pauses->heard.clear();
    std::vector<std::string> built;
    for (Kind k : asked)
      Overlay().Show(k, KindName(k), DesktopOverlay::kBackdrop, [&built, k](SceneObject*) { built.push_back(KindName(k)); });
    h.RunFrames(2);
    std::vector<Kind> expected = asked;
    std::stable_sort(expected.begin() + 1, expected.end());
    std::vector<std::string> shown;
    for (size_t i = 0; i < expected.size(); ++i) {
      shown.push_back(OverlayName());
      Overlay().Close();
      h.RunFrames(2);
    }
    EXPECT_EQ(OrderName(expected), shown.size() == 4 ? shown[0] + shown[1] + shown[2] + shown[3] : "");
    EXPECT_FALSE(Overlay().showing());
    EXPECT_EQ(Overlay().waiting(), 0u);
    EXPECT_EQ(built, shown) << "each built once, when its turn came";
    EXPECT_EQ(pauses->heard, (std::vector<bool>{true, false})) << "one pause before the first, one resume after the last";
  } while (std::next_permutation(asked.begin(), asked.end()));
}

TEST(OverlayLine, AReplacedPageKeepsItsTurnAndHearsNoPause) {
  Harness h;
  h.RunFrames(5);
  auto* pauses = SceneObject::Create("PauseLog")->AddComponent<PauseLog>();
  Overlay().Show(Kind::Consent, "ConsentDialog", DesktopOverlay::kBackdrop, [](SceneObject*) {});
  Overlay().Show(Kind::Update, "UpdateDialog", DesktopOverlay::kBackdrop, [](SceneObject*) {});
  h.RunFrames(2);
  Overlay().Replace("PrivacyOptions", DesktopOverlay::kBackdrop, [](SceneObject*) {});
  EXPECT_EQ(OverlayName(), "PrivacyOptions") << "the consent owner's next page, ahead of the waiting update";
  EXPECT_EQ(Overlay().waiting(), 1u);
  Overlay().Close();
  EXPECT_EQ(OverlayName(), "UpdateDialog");
  Overlay().Close();
  h.RunFrames(2);
  EXPECT_EQ(pauses->heard, (std::vector<bool>{true, false}));
}

// The fault that was: on a first run in the EEA with an update offered, the update dialog took the
// consent dialog's place, the consent answer never came and no ad started all run.
TEST(OverlayLine, FirstRunInTheEeaWithAnUpdateAnswersBothAndStartsTheAds) {
  HarnessOptions o;
  o.desktopServices = true;
  o.consentRegion = "eea";
  o.updateAvailable = true;
  Harness h(o);
  // Both are asked for within the first second; whichever came first shows, the other waits.
  ASSERT_TRUE(h.RunUntil([] { return Overlay().showing() && Overlay().waiting() == 1; }));
  std::vector<std::string> answered;
  while (Overlay().showing() && answered.size() < 3) {
    answered.push_back(OverlayName());
    ASSERT_TRUE(h.Tap(OverlayName() == "ConsentDialog" ? "DoNotConsent" : "Later"));
    h.RunFrames(3);
  }
  std::sort(answered.begin(), answered.end());
  EXPECT_EQ(answered, (std::vector<std::string>{"ConsentDialog", "UpdateDialog"}));
  EXPECT_TRUE(h.Logged("UMP.Update.showSuccess"));
  ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance()._isInitialized == true; }));
}

}  // namespace
}  // namespace sp
