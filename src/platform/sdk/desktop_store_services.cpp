/*
 * Stands in for store and system services with a local event file, two dialogs and a link opener.
 * The review and update dialogs run on DesktopOverlay: a button posts the caller's callback, then
 * closes the overlay, so the callback is queued ahead of any resume. Other replies are posted to
 * ServiceQueue as well, while opening a link returns its result directly.
 */
#include "platform/sdk/desktop_store_services.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/service_queue.h"
#include "platform/sdk/xdg_open.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"

namespace sp {


// ---- analytics ----------------------------------------------------------------------------

DesktopAnalyticsSdk::~DesktopAnalyticsSdk() {
  if (m_file) std::fclose(m_file);
}

// One failure stops logging for the rest of the run, so the error is reported once and not for
// each event.
void DesktopAnalyticsSdk::LogEvent(const std::string& name) {
  if (!IsValidAnalyticsEventName(name)) return;  // as the real SDK: dropped without a word
  if (m_failed) return;
  // Opened at the first valid event, so a run without events creates no file. Mode "a" keeps
  // earlier runs' lines; "e" closes the file in programs this process starts.
  if (!m_file) m_file = std::fopen(m_path.c_str(), "ae");
  const std::string line = nlohmann::json{{"t", Time::realtimeSinceStartup()}, {"name", name}, {"params", nlohmann::json::object()}}.dump() + "\n";
  // Flushed after each event, so lines already logged survive if the program ends abruptly.
  if (!m_file || std::fwrite(line.data(), 1, line.size(), m_file) != line.size() || std::fflush(m_file) != 0) {
    Log::Error("Analytics events cannot be written to {}; this run's events are not kept.", m_path);
    m_failed = true;
  }
}

// ---- review -------------------------------------------------------------------------------

void DesktopReviewSdk::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) {
  // Numbers start at 1 and grow with each request.
  const ReviewInfo info{++m_requests};
  ServiceQueue::instance().Post([done = std::move(done), info] { done(ReviewErrorCode::NoError, info); }, 0.1);
}

// The caller learns only that the dialog has ended; neither the rating nor its absence is passed
// to done.
void DesktopReviewSdk::LaunchReviewFlow(ReviewInfo, std::function<void()> done) {
  using O = DesktopOverlay;
  auto shared = std::make_shared<std::function<void()>>(std::move(done));
  O::instance().Show(O::Kind::Review, "ReviewDialog", DesktopOverlay::kBackdrop, [shared](SceneObject* root) {
  SceneObject* panel = O::Panel(root, {0, 0}, {940, 820});
  O::Label(panel, O::Tr("Enjoying Spray Shop?", "喜欢喷漆小店吗？"), {0, 270}, {840, 100}, 60, DesktopOverlay::kInk);
  O::Label(panel, O::Tr("Tap a star to rate it.", "点击星星为它评分。"), {0, 170}, {840, 70}, 40, DesktopOverlay::kDim);
  // Shared because the click handlers use the images and the rating after this build function has
  // returned.
  auto stars = std::make_shared<std::vector<Image*>>();
  auto rating = std::make_shared<int>(0);
  for (int i = 0; i < 5; ++i) {
    // Centres lie 160 apart around the middle: -320, -160, 0, 160 and 320. At 150 wide, the stars
    // have gaps of 10.
    Button* star = O::LabelButton(panel, fmt::format("Star{}", i + 1), "", "", {float(i - 2) * 160, 10}, {150, 150}, Color(1, 1, 1, 1), [] {});
    O::SetAccessibleLabel(star, i == 0 ? "1 star" : fmt::format("{} stars", i + 1), fmt::format("{} 星", i + 1));
    Image* image = star->GetComponent<Image>();
    image->setSprite(Assets::Load<Sprite>("sprites/ui/star_off.png"));
    image->setType(ImageType::Simple);
    stars->push_back(image);
    // Added after creation because it needs the filled list. Tapping the fourth star (i = 3) sets
    // the rating to 4, lights the first four and turns the fifth off, so a later, lower tap also
    // works.
    star->onClick.Add(star, [stars, rating, i] {
      *rating = i + 1;
      for (int k = 0; k < 5; ++k) (*stars)[size_t(k)]->setSprite(Assets::Load<Sprite>(k <= i ? "sprites/ui/star_on.png" : "sprites/ui/star_off.png"));
    });
  }
  Button* close = O::LabelButton(panel, "Close", "button_wide_blue.png", O::Tr("Close", "关闭"), {0, -240}, {560, 150}, Color(1, 1, 1, 1), [rating, shared] {
    // Zero means no star was tapped, and then nothing is logged.
    if (*rating > 0) Log::Info("Review dialog closed with {} stars", *rating);
    ServiceQueue::instance().Post([shared] { (*shared)(); });
    DesktopOverlay::instance().Close();
  });
  O::instance().SetBackButton(close);
  });
}

// ---- update -------------------------------------------------------------------------------

void DesktopUpdateSdk::RequestAppUpdateInfo(std::function<void(bool, AppUpdateInfo)> done) {
  const UpdateAvailability a = m_available ? UpdateAvailability::UpdateAvailable : UpdateAvailability::UpdateNotAvailable;
  ServiceQueue::instance().Post([done = std::move(done), a] { done(true, AppUpdateInfo{a}); }, 0.2);
}

// Installs nothing itself: "Update" opens the store page, and both buttons then finish the same
// way.
void DesktopUpdateSdk::StartUpdate(AppUpdateInfo, AppUpdateOptions, std::function<void()> done) {
  using O = DesktopOverlay;
  auto shared = std::make_shared<std::function<void()>>(std::move(done));
  O::instance().Show(O::Kind::Update, "UpdateDialog", DesktopOverlay::kBackdrop, [this, shared](SceneObject* root) {
  SceneObject* panel = O::Panel(root, {0, 0}, {940, 900});
  O::Label(panel, O::Tr("Update available", "有可用更新"), {0, 300}, {840, 100}, 60, DesktopOverlay::kInk);
  O::Label(panel, O::Tr("A new version of Spray Shop is ready, with fresh colours and goods.", "喷漆小店有新版本了，带来新的颜色和商品。"),
           {0, 140}, {800, 180}, 42, DesktopOverlay::kDim, TextAnchor::UpperCenter);
  // Holds the shared callback by value, so both buttons can keep their own copy.
  auto finish = [shared] {
    ServiceQueue::instance().Post([shared] { (*shared)(); });
    DesktopOverlay::instance().Close();
  };
  O::LabelButton(panel, "Update", "button_wide_green.png", O::Tr("Update", "更新"), {0, -130}, {600, 160}, Color(1, 1, 1, 1),
                 [this, finish] {
                   // The dialog closes whether or not the page could be opened, as the result is
                   // not looked at.
                   if (m_intents) m_intents->StartActivity(Intent{IntentBridge::ACTION_VIEW, m_storePage, ""});
                   finish();
                 });
  O::instance().SetBackButton(
      O::LabelButton(panel, "Later", "button_wide_orange.png", O::Tr("Later", "以后再说"), {0, -310}, {600, 160}, Color(1, 1, 1, 1), finish));
  });
}

// ---- tracking and links -------------------------------------------------------------------

void DesktopTrackingPrompt::Request(std::function<void(std::string)> done) {
  // No dialog is shown; the answer is the text "true", not a bool.
  ServiceQueue::instance().Post([done = std::move(done)] { done("true"); });
}

// Returns nothing on success and the error text on failure.
std::optional<std::string> DesktopIntentBridge::StartActivity(const Intent& intent) {
  const bool web = intent.data.rfind("https://", 0) == 0 || intent.data.rfind("http://", 0) == 0;
  if (!web || !intent.package.empty())
    return "No Activity found to handle Intent { act=" + intent.action + " dat=" + intent.data +
           (intent.package.empty() ? "" : " pkg=" + intent.package) + " }";
  // Comes after the check above, so headless runs get the same errors for addresses that cannot be
  // opened.
  if (m_headless) {
    Log::Info("Opening {} (headless: not started)", intent.data);
    return std::nullopt;
  }
  std::string error;
  if (!XdgOpen(intent.data, &error)) return "xdg-open could not start: " + error;
  Log::Info("Opening {}", intent.data);
  return std::nullopt;
}

}  // namespace sp
