/*
 * Stands in for a mobile ads SDK by drawing ads from a local catalogue in the engine's own
 * overlay. ReadCatalogue yields the creatives, Load draws one and posts a handle or an error after
 * the latency, and Show puts the card up through DesktopOverlay, whose tick runs the countdown and
 * then adds the close button. Results and events go back through ServiceQueue rather than by
 * direct call. The handle, the overlay's callbacks and queued events may each outlive the others,
 * so they are tied by weak pointers and a life token that Destroy drops. Banners only ever report
 * a failed load.
 */
#include "platform/sdk/desktop_ads_sdk.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/intent_bridge.h"
#include "platform/sdk/service_clock.h"
#include "platform/sdk/service_queue.h"
#include "platform/storage/files.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sp {

namespace {

// Each '_' or '-' becomes a space and makes the next character a capital; other characters stay as
// they are. "paint_box-two" gives "Paint Box Two". The cast matters because toupper is undefined
// for negative char values.
std::string TitleFromFile(std::string stem) {
  bool start = true;
  for (char& c : stem) {
    if (c == '_' || c == '-') c = ' ', start = true;
    else if (start) c = char(std::toupper((unsigned char)c)), start = false;
  }
  return stem;
}

// One ad that can be shown once. It must be held by a shared_ptr, since Show calls
// shared_from_this. The order is Show, Build when the overlay's turn comes, ticks until m_left
// runs out, then the close button.
class HouseAd : public FullScreenAd, public std::enable_shared_from_this<HouseAd> {
 public:
  AdFormat format{AdFormat::Interstitial};
  HouseCreative creative{};
  std::string playWebHost{};
  std::shared_ptr<const bool> personalised{};  // the SDK's request configuration, read when the ad shows
  IntentBridge* intents{nullptr};

  bool CanShowAd() const override { return !m_shown && m_life; }
  void Show(std::function<void(Reward)> onUserEarnedReward) override;
  // Close takes no argument and so cannot name this ad; it is called only while this ad's own
  // overlay is up. An ad still waiting its turn is caught by the m_life check in Show's callback.
  // A second Destroy does nothing.
  void Destroy() override {
    if (m_life && m_showing) DesktopOverlay::instance().Close();
    m_life.reset();
  }

 private:
  void Build(SceneObject* root);
  // The events posted here capture a raw pointer to the ad. The weak token covers that: m_life
  // ends at Destroy or, at the latest, with the ad itself.
  void Post(std::function<void()> fn) {
    std::weak_ptr<const void> alive = m_life;
    ServiceQueue::instance().Post(alive, std::move(fn));
  }
  // Only the ownership counts; the int is not read. No second owner may be kept, or Destroy would
  // no longer expire the token.
  std::shared_ptr<const void> m_life{std::make_shared<int>(0)};
  bool m_shown{false};
  bool m_showing{false};  // its overlay is up (it may first wait behind another)
  double m_left{0};
  std::function<void(Reward)> m_earned{};
};

// A second call, or one after Destroy, returns without any callback. m_shown is set at once, so an
// ad still waiting behind another overlay already counts as used.
void HouseAd::Show(std::function<void(Reward)> onUserEarnedReward) {
  if (!CanShowAd()) return;
  m_shown = true;
  m_earned = std::move(onUserEarnedReward);
  m_left = format == AdFormat::Rewarded ? DesktopAdsSdk::kRewardedSeconds : DesktopAdsSdk::kShortSeconds;
  std::weak_ptr<HouseAd> weak = shared_from_this();
  // Opaque, as a real full-screen ad is: nothing of the game shows, so nothing of it is drawn.
  DesktopOverlay::instance().Show(DesktopOverlay::Kind::Ad, format == AdFormat::Rewarded ? "RewardedAd" : format == AdFormat::AppOpen ? "AppOpenAd" : "InterstitialAd",
                                  Color(0.1f, 0.07f, 0.2f, 1), [weak](SceneObject* root) {
                                    auto ad = weak.lock();
                                    if (!ad || !ad->m_life) return DesktopOverlay::instance().Close();  // destroyed while it waited
                                    ad->m_showing = true;
                                    ad->Build(root);
                                    ad->Post([raw = ad.get()] { if (auto fn = raw->OnAdFullScreenContentOpened) fn(); });
                                  });
}

void HouseAd::Build(SceneObject* root) {
  using O = DesktopOverlay;
  const bool rewarded = format == AdFormat::Rewarded;
  const std::string link = GooglePlayWebPage(playWebHost) + PercentEncode(creative.package);
  // This lambda and paint hold a plain this, so they rely on the handle's Destroy closing the
  // overlay before the ad is freed.
  auto open = [this, link] {
    if (intents) intents->StartActivity(Intent{IntentBridge::ACTION_VIEW, link, ""});
  };
  std::string err;
  // A creative without a picture path skips the load. A null picture, for that or a failed load,
  // leaves a flat blue tap area below.
  std::shared_ptr<Texture> picture = creative.picture.empty() ? nullptr : Texture::LoadAsset(creative.picture, &err);
  SceneObject* card = O::Panel(root, {0, 80}, {960, 1320});
  Button* tap = O::LabelButton(card, "Creative", "", "", {0, 130}, {840, 840}, Color(1, 1, 1, 1), open);
  O::SetAccessibleLabel(tap, "Open the ad", "打开广告");
  if (picture) tap->GetComponent<Image>()->setRaycastTarget(true), O::Picture(&tap->sceneObject(), picture, {0, 0}, {840, 840})->setRaycastTarget(false);
  else tap->GetComponent<Image>()->setColor(Color(0.55f, 0.8f, 1, 1));
  O::Label(card, creative.title, {0, -370}, {880, 100}, 64, DesktopOverlay::kInk);
  O::LabelButton(card, "Install", "button_wide_green.png", O::Tr("Install", "安装"), {0, -530}, {560, 150}, Color(1, 1, 1, 1), open);

  // A missing flag counts as non-personalised. The choice is fixed for this card once built; a
  // later SetPersonalisedAds shows on the next ad.
  const bool nonPersonalised = !personalised || !*personalised;
  SceneObject* mark = O::Box(root, "AdMark", {-340, 860}, {nonPersonalised ? 360.0f : 140.0f, 80});
  mark->AddComponent<Image>()->setColor(Color(1, 0.78f, 0.3f, 1));
  O::Label(mark, nonPersonalised ? O::Tr("Ad · non-personalised", "广告 · 非个性化") : O::Tr("Ad", "广告"), {0, 0},
           {nonPersonalised ? 360.0f : 140.0f, 80}, nonPersonalised ? 30 : 40, Color(0.3f, 0.2f, 0.1f, 1));

  Text* countdown = O::Label(root, "", {290, 860}, {400, 90}, 44, Color(1, 1, 1, 1), TextAnchor::MiddleRight);
  auto paint = [this, countdown, rewarded] {
    // Rounds up, so 4.2 seconds left reads 5. The tick paints only while time is left, so the
    // count ends at 1 and not at 0.
    const int s = int(std::ceil(m_left));
    const std::string seconds = fmt::format("{} {}", s, O::Tr("s", "秒"));
    countdown->setText(rewarded ? O::Tr("Reward in ", "奖励倒计时 ") + seconds : seconds);
  };
  paint();
  auto self = shared_from_this();
  std::weak_ptr<HouseAd> weak = self;
  O::instance().SetTick([weak, paint, countdown, root, rewarded](float dt) {
    auto ad = weak.lock();
    // Once m_left has reached zero every later tick stops here, so the reward and the close button
    // below come once. With 0.01 left and a dt of 0.02, m_left becomes -0.01 and this tick runs
    // the ending.
    if (!ad || ad->m_left <= 0) return;
    ad->m_left -= dt;
    if (ad->m_left > 0) {
      paint();
      return;
    }
    countdown->setText(rewarded ? O::Tr("Reward earned", "已获得奖励") : "");
    countdown->setAlignment(TextAnchor::MiddleCenter);
    countdown->rectTransform()->setAnchoredPosition({0, 860});  // the close button takes the corner
    // The post carries a copy of the callback and no life token, so the reward does not hang on
    // the ad still existing when the queue runs it.
    if (rewarded && ad->m_earned) {
      // Watched to the end: the reward report, which the game may hear before or after the close.
      ServiceQueue::instance().Post([fn = ad->m_earned] { fn(Reward{"coins", 1}); });
    }
    // The back key closes the ad only from here on, as a phone's rewarded ad allows.
    Button* close = O::LabelButton(root, "Close", "", O::Tr("Close", "关闭"), {370, 860}, {260, 100}, Color(0.15f, 0.12f, 0.22f, 0.9f), [weak] {
      auto ad = weak.lock();
      if (!ad) return;
      // Cleared before the overlay closes, so that a Destroy from the closed handler does not call
      // Close again and hit an overlay that came up next.
      ad->m_showing = false;
      ad->Post([raw = ad.get()] { if (auto fn = raw->OnAdFullScreenContentClosed) fn(); });
      DesktopOverlay::instance().Close();
    });
    O::instance().SetBackButton(close);
  });
}

class DesktopBanner : public BannerView {
 public:
  void Load() override {
    std::weak_ptr<const void> alive = m_life;
    // Posted rather than called, so the failure arrives later as a real load's would. The lambda
    // uses this, which the m_life token guards.
    ServiceQueue::instance().Post(alive, [this] { if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(AdError{"The desktop shows no banner ads."}); });
  }
  void Show() override {}
  void Hide() override {}
  void Destroy() override { m_life.reset(); }

 private:
  std::shared_ptr<const void> m_life{std::make_shared<int>(0)};
};

// The game owns a unique handle; the house ad itself is shared with its overlay's callbacks.
class HouseAdHandle : public FullScreenAd {
 public:
  explicit HouseAdHandle(std::shared_ptr<HouseAd> ad) : m_ad(std::move(ad)) {
    // Copies: a handler may destroy this handle, and the handler with it, while it runs.
    m_ad->OnAdFullScreenContentOpened = [this] { if (auto fn = OnAdFullScreenContentOpened) fn(); };
    m_ad->OnAdFullScreenContentClosed = [this] { if (auto fn = OnAdFullScreenContentClosed) fn(); };
  }
  // Dropping the handle ends the ad, including one on screen, so the game must keep it until the
  // closed event.
  ~HouseAdHandle() override { Destroy(); }
  bool CanShowAd() const override { return m_ad->CanShowAd(); }
  void Show(std::function<void(Reward)> onUserEarnedReward) override { m_ad->Show(std::move(onUserEarnedReward)); }
  void Destroy() override {
    m_ad->Destroy();
    // The forwards capture this handle, and the house ad can outlive it, so they are cleared here.
    // A handler that is running is a copy and survives the clearing.
    m_ad->OnAdFullScreenContentOpened = nullptr;
    m_ad->OnAdFullScreenContentClosed = nullptr;
  }

 private:
  std::shared_ptr<HouseAd> m_ad;
};

}  // namespace

// The intents pointer is not owned and is copied into each ad, so it must outlive them all. Null
// is allowed: taps then do nothing.
DesktopAdsSdk::DesktopAdsSdk(double latency, double fill, std::vector<HouseCreative> creatives, std::string playWebHost,
                             IntentBridge* intents)
    : m_latency(latency), m_fill(fill), m_creatives(std::move(creatives)), m_playWebHost(std::move(playWebHost)), m_intents(intents) {}

// Writes through the pointer shared with ads already loaded, so those not yet shown follow the new
// answer too.
void DesktopAdsSdk::SetPersonalisedAds(bool personalised) { *m_personalised = personalised; }

std::vector<HouseCreative> DesktopAdsSdk::ReadCatalogue(const std::string& dir, const std::string& ownPackage) {
  std::vector<HouseCreative> out;
  auto text = Files::ReadText(dir + "/jsons/android.json");
  // The false turns off exceptions: malformed text gives a discarded value, which is not an object
  // and so ends in the warning below, as a missing file does.
  auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!doc.is_object() || !doc.contains("moreGamesList") || !doc["moreGamesList"].is_array()) {
    Log::Warning("No house ad creatives in {}/jsons/android.json; house ads show a plain card.", dir);
    return out;
  }
  for (const auto& e : doc["moreGamesList"]) {
    if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
    const std::string id = e["id"];
    if (id == ownPackage || !IsValidPackageIdentifier(id)) continue;
    std::string img = e.contains("imgURL") && e["imgURL"].is_string() ? e["imgURL"].get<std::string>() : "";
    // Cuts a query off; without a '?' find gives npos and the whole string stays.
    // "img/paint_box.png?v=2" leaves "img/paint_box.png", whose stem "paint_box" becomes the title
    // "Paint Box".
    img = img.substr(0, img.find('?'));
    if (img.find("..") != std::string::npos) img.clear();  // stays inside the catalogue
    const size_t slash = img.find_last_of('/'), dot = img.find_last_of('.');
    std::string stem = img.substr(slash == std::string::npos ? 0 : slash + 1);
    stem = stem.substr(0, stem.find('.'));
    (void)dot;
    // Without a usable image name the title comes from the last part of the id:
    // "com.example.paint_box" gives "Paint Box". An id without a dot is used whole, as npos + 1
    // wraps to 0. The entry is kept, with an empty picture path.
    out.push_back({id, TitleFromFile(stem.empty() ? id.substr(id.find_last_of('.') + 1) : stem), img.empty() ? "" : dir + "/" + img});
  }
  return out;
}

void DesktopAdsSdk::Initialize(std::function<void(std::optional<InitializationStatus>)> done) {
  // No latency is passed here, unlike in Load, and the one adapter is reported ready every time.
  ServiceQueue::instance().Post([done = std::move(done)] { done(InitializationStatus{{"HouseAds", AdapterState::Ready}}); });
}

void DesktopAdsSdk::Load(AdFormat format, const std::string&, LoadCallback done) {
  // Fill and creative are both drawn now; only the answer waits for the latency. With a fill of
  // 0.25, a draw of 0.3 gives "No fill."
  const bool filled = DrawServiceChance() < m_fill;
  HouseCreative creative;
  // With four creatives a draw of 0.6 picks index 2. The modulo keeps the index in range should
  // the draw be 1, where 4 wraps to 0.
  if (!m_creatives.empty()) creative = m_creatives[size_t(DrawServiceChance() * double(m_creatives.size())) % m_creatives.size()];
  else creative = {"com.sprayshop.friends", "Spray Shop Friends", ""};
  auto ad = std::make_shared<HouseAd>();
  ad->format = format;
  ad->creative = creative;
  ad->playWebHost = m_playWebHost;
  ad->personalised = m_personalised;
  ad->intents = m_intents;
  // The lambda holds the shared ad, and the unique handle is made only on delivery, because a
  // std::function must be copyable. Without a fill the ad goes away with the lambda.
  ServiceQueue::instance().Post([done = std::move(done), ad, filled] {
    if (filled) done(std::make_unique<HouseAdHandle>(ad), std::nullopt);
    else done(nullptr, AdError{"No fill."});
  }, m_latency);
}

std::unique_ptr<BannerView> DesktopAdsSdk::CreateBanner(const std::string&, AdSize, AdPosition) { return std::make_unique<DesktopBanner>(); }

}  // namespace sp
