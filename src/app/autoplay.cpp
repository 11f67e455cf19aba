#include "app/autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>
#include <fmt/format.h>

#include "app/process_stats.h"
#include "items/item_type.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/memory_stats.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/preferences.h"
#include "platform/ui/graphic.h"

namespace sp {

namespace {
// What stands between the player and the game now and then, and the button a person closes it with.
struct Interruption {
  // Matched by Under as a whole path segment, while the button must be the end of a path below it.
  const char* root;
  const char* button;
};
// The platform's overlays first: they cover the game's own dialogs.
constexpr Interruption kInterruptions[] = {
    {"ConsentDialog", "Consent"}, {"PrivacyOptions", "Close"}, {"InterstitialAd", "Close"}, {"AppOpenAd", "Close"},
    {"RewardedAd", "Close"},      {"ReviewDialog", "Close"},   {"UpdateDialog", "Later"},   {"RewardCoin", "Close"},
    {"Tips", "Close"},
};
// Blocked compares m_stage with this text, so it must stay equal to the name Plan gives that
// stage. If they differ, Blocked closes the rewarded ad before its picture is taken.
constexpr const char* kRewardStage = "10-reward-ad";
constexpr const char* kConsentStage = "01-consent";
constexpr const char* kControls = "Canvas/Safe/Controls/";
// Counted in frames on which the title can be tapped, so about four seconds at 60 frames a second.
constexpr int kConsentGraceFrames = 240;
// Added to the patience before a stuck overlay counts as a failure: 10 + 20 = 30 seconds with the
// default options.
constexpr double kLongestAd = 20;  // the longest countdown of a desktop house ad, and some

bool EndsWith(const std::string& s, const std::string& end) { return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0; }
bool Names(const std::string& path, const std::string& element) { return path == element || EndsWith(path, "/" + element); }
bool Under(const std::string& path, const std::string& root) { return path.starts_with(root + "/") || path.find("/" + root + "/") != std::string::npos; }
// Something below `root` could take a tap. What the UI map lists under an overlay needs this, so
// without it nothing of that overlay can be in the way.
bool TakesTapsBelow(const SceneObject& root) {
  for (const auto& child : root.children())
    for (const Graphic* g : child->GetComponentsInChildren<Graphic>())
      if (g->isActiveAndEnabled() && g->raycastTarget()) return true;
  return false;
}

bool MayInterrupt(const SceneObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const Interruption& i : kInterruptions)
    if (o.name() == i.root && TakesTapsBelow(o)) return true;
  for (const auto& child : o.children())
    if (MayInterrupt(*child)) return true;
  return false;
}

// A walk of the scenes' objects: far cheaper than the UI map, which is then built only when
// an ad or dialog may be showing or an action looks for a control.
bool AnyInterruptionMayShow() {
  if (SceneManager* scenes = SceneManager::current())
    for (const Scene* scene : scenes->loadedScenes())
      for (const auto& root : scene->roots())
        if (MayInterrupt(*root)) return true;
  return false;
}

Vector2 Centre(const UiMapEntry& e) { return Vector2(float(e.rect[0]) + float(e.rect[2]) / 2, float(e.rect[1]) + float(e.rect[3]) / 2); }

// Strokes in fractions of the window, from the top-left: across the middle, where the goods and
// the character stand.
const std::vector<Vector2> kZigzag{{0.30f, 0.42f}, {0.70f, 0.45f}, {0.32f, 0.50f}, {0.68f, 0.54f}, {0.35f, 0.58f}};
const std::vector<Vector2> kLine{{0.36f, 0.47f}, {0.50f, 0.52f}, {0.64f, 0.47f}};
const std::vector<Vector2> kGoodsLine{{0.38f, 0.34f}, {0.50f, 0.40f}, {0.62f, 0.34f}};  // across the goods' front
const std::vector<Vector2> kHead{{0.36f, 0.15f}, {0.62f, 0.15f}, {0.36f, 0.18f}, {0.62f, 0.18f}};
const std::vector<Vector2> kNeck{{0.36f, 0.45f}, {0.64f, 0.45f}};
}  // namespace

Autoplay::Autoplay(AutoplayOptions options) : m_options(std::move(options)) {
  // Taken as the baseline before the first frame, so that coins saved by an earlier run are not
  // counted as earned.
  m_coins = Coins();
  Log::Info("Autoplay: {} loop{} of the typical visit{}", m_options.loops, m_options.loops == 1 ? "" : "s",
            m_options.screenshotDir.empty() ? "" : ", pictures in " + m_options.screenshotDir);
  Plan();
}

// Hands the path over and clears it in one step, so a picture is asked for once. A newer request
// replaces one that was not collected.
std::string Autoplay::TakeScreenshot() { return std::exchange(m_pendingShot, std::string()); }

void Autoplay::OnEvents() {
  if (m_done) return;
  WatchCoins();
  // A tap is a press this frame and a release the next, as a finger does it.
  if (m_pressed) {
    m_pressed = false;
    Input::Feed({InputEvent::Kind::Up, m_pressAt});
    return;
  }
  if (AnyInterruptionMayShow()) {
    if (Interrupt(Ui())) return;
  } else {
    m_overlayTime = 0;  // as Interrupt does when nothing is in the way
  }
  Step();
}

void Autoplay::Step() {
  if (m_actions.empty()) {
    Log::Info("Autoplay: loop {} of {} done, coins {}, earned {}, spent {}, resident {:.1f} MB, heap {:.1f} MB", m_loop, m_options.loops,
              m_coins, m_earned, m_spent, ResidentMegabytes(), double(MemoryStats::allocatedBytes()) / (1024.0 * 1024.0));
    if (m_observer) m_observer(m_stage);
    if (m_loop >= m_options.loops) {
      m_done = true;
      Log::Info("Autoplay finished: {} loop{}, coins {}", m_loop, m_loop == 1 ? "" : "s", m_coins);
      Input::Feed({InputEvent::Kind::Quit});  // recorded, so a replay ends at the same frame
      return;
    }
    ++m_loop;
    Plan();
  }
  Action& a = m_actions.front();
  if (a.stage != m_stage) {
    if (m_observer && !m_stage.empty()) m_observer(m_stage);
    m_stage = a.stage;
    Log::Info("Autoplay: stage {} (loop {})", m_stage, m_loop);
  }
  const double now = Time::unscaledTime();
  if (m_waitStart < 0) m_waitStart = now;
  m_waitingFor.clear();
  if (a.run()) {
    m_actions.pop_front();
    m_waitStart = -1;
    m_blockedTime = 0;
    m_counter = 0;
    return;
  }
  if (!m_waitingFor.empty() && now - m_waitStart - m_blockedTime > m_options.patienceSeconds) Fail(m_waitingFor);
}

bool Autoplay::Interrupt(const std::vector<UiMapEntry>& ui) {
  if (!Blocked(ui)) {
    // With nothing in the way, the next overlay starts with its full allowance.
    m_overlayTime = 0;
    return false;
  }
  return true;
}

bool Autoplay::Blocked(const std::vector<UiMapEntry>& ui) {
  for (const Interruption& i : kInterruptions) {
    const std::string_view root = i.root;
    if (m_stage == kConsentStage && root == "ConsentDialog") continue;  // those stages take their pictures first
    if (m_stage == kRewardStage && root == "RewardedAd") continue;
    // Short of coins for a purchase, the dialog's video is the way to more.
    const std::string button = root == "RewardCoin" && m_wantRewardCoins ? "Watch" : i.button;
    bool showing = false;
    for (const UiMapEntry& e : ui) {
      // A toast's words block nothing: only what takes taps says a dialog is in the way.
      if (e.kind == "text" || !Under(e.path, i.root)) continue;
      showing = true;
      if (!EndsWith(e.path, "/" + button) || !e.interactable || e.covered) continue;
      Log::Info("Autoplay: {} {} with \"{}\"", button == "Watch" ? "answering" : "closing", root, e.path);
      Press(Centre(e));
      m_overlayTime = 0;
      return true;
    }
    if (showing) {
      // An ad counting down: it is not the button's fault that it is covered. A dialog that
      // never offers its button again is.
      m_blockedTime += Time::unscaledDeltaTime();
      m_overlayTime += Time::unscaledDeltaTime();
      if (m_overlayTime > m_options.patienceSeconds + kLongestAd) Fail(std::string(i.root) + "/" + button);
      return true;
    }
  }
  return false;
}

void Autoplay::Fail(const std::string& element) {
  const std::string dir = m_options.screenshotDir.empty() ? m_options.failureDir : m_options.screenshotDir;
  m_pendingShot = dir + "/autoplay-failed-" + m_stage + ".png";
  UiMap::Write(dir + "/autoplay-failed-" + m_stage + ".json", false);
  Log::Error("Autoplay stopped at stage {}: \"{}\" was missing or hidden for over {:g} s. The screenshot of that moment is {}, what a tap "
             "could reach is beside it", m_stage, element, m_options.patienceSeconds, m_pendingShot);
  m_done = true;
  m_failed = true;
  Input::Feed({InputEvent::Kind::Quit});
}

// ---- the visit ----

void Autoplay::Plan() {
  const std::string next = std::string(kControls) + "NextButton";
  if (m_loop == 1) {
    // A first run in the eea asks for consent before the title; a restart goes straight there.
    Stage(kConsentStage);
    m_actions.push_back({m_planStage, [this] {
                           const auto& ui = Ui();
                           m_consentSeen = Find(ui, "Consent", true) != nullptr;
                           if (m_consentSeen) {
                             Log::Info("Autoplay: the consent dialog of a first run");
                             return true;
                           }
                           // The dialog comes once the consent module has heard back, after the title shows.
                           if (!Find(ui, "Title/Level1", true)) {
                             m_counter = 0;
                             m_waitingFor = "Title/Level1";
                             return false;
                           }
                           if (++m_counter > kConsentGraceFrames) {
                             Log::Info("Autoplay: no consent dialog, it was answered on an earlier run");
                             return true;
                           }
                           return false;
                         }});
    Shot("01-consent.png");
    m_actions.push_back({m_planStage, [this] {
                           if (!m_consentSeen) return true;
                           const UiMapEntry* e = Find(Ui(), "Consent", true);
                           if (!e) {
                             m_waitingFor = "ConsentDialog/Consent";
                             return false;
                           }
                           Press(Centre(*e));
                           return true;
                         }});
  }

  Stage("02-title");
  WaitFor("Title/Level1");
  WaitSeconds(1);
  Shot("02-title.png");
  Tap("Title/Level1");

  Stage("03-sale-request");
  WaitFor("Canvas/Safe/TapButton");
  Do([this] { ReadRequest(); });
  Shot("03-sale-request.png");
  Tap("Canvas/Safe/TapButton");

  // The buyer's wishes: a locked one is bought, with a rewarded video's coins when short.
  Stage("04-workshop-goods");
  BuyThenPick([this] { return fmt::format("{}GoodsList/Item{}", kControls, std::max(m_request[0], 0)); },
              [this] { return m_request[0] < 0 ? std::string() : fmt::format("goods0_{}", m_request[0]); });
  WaitFrames(20);
  Shot("04-workshop-goods.png");
  Tap(next);

  Stage("05-workshop-spray");
  BuyThenPick([this] { return fmt::format("{}SprayList/Content/Item{}", kControls, std::max(m_request[1], 4)); },
              [this] { return m_request[1] < 0 ? std::string() : fmt::format("colorItem0_0_{}", m_request[1]); });
  WaitFrames(5);
  Stroke(kZigzag, 12);
  WaitFrames(5);
  Shot("05-workshop-spray.png");
  Tap(next);

  Stage("06-workshop-pen");
  Tap(std::string(kControls) + "PenList/Content/Item1");
  WaitFrames(5);
  Stroke(kGoodsLine, 12);
  WaitFrames(5);
  Shot("06-workshop-pen.png");
  Tap(next);

  Stage("07-workshop-decal");
  BuyThenPick([this] { return fmt::format("{}DecalList/Item{}", kControls, m_request[2] + 1); },
              [this] { return m_request[2] < 0 ? std::string() : fmt::format("decorationItem0_{}_{}", int(ItemType::DecorationDecal), m_request[2]); });
  WaitFrames(20);
  Shot("07-workshop-decal.png");
  Tap(next);

  Stage("08-finish-photo");
  WaitSeconds(1.5);
  Shot("08-finish-photo.png");

  Stage("09-completed");
  WaitFor("Screens/LevelEnd/Watch");
  WaitSeconds(2);  // the stars light half a second apart
  Shot("09-completed.png");

  Stage("10-reward-ad");
  Do([this] { m_coinsAtMark = m_coins; });
  Tap("Screens/LevelEnd/Watch");
  WaitShowing("RewardedAd");
  WaitSeconds(1);
  Shot("10-reward-ad.png");
  CloseAd("RewardedAd");

  Stage("11-coins-landing");
  WaitSeconds(1.3);  // the coins pop up one by one, then fly to the counter
  Shot("11-coins-landing.png");
  WaitCoins([](int before, int now) { return now > before; });

  Stage("12-title-again");
  WaitFor("Title/Level0");
  WaitSeconds(1);
  Shot("12-title-again.png");

  Stage("13-dressup-skin");
  Tap("Title/Level0");
  Tap(std::string(kControls) + "SprayList/Content/Item4");
  WaitFrames(5);
  Stroke(kZigzag, 12);
  Tap(next);
  Tap(std::string(kControls) + "PenList/Content/Item1");
  WaitFrames(5);
  Stroke(kLine, 12);
  WaitFrames(5);
  Shot("13-dressup-skin.png");
  Tap(next);

  Stage("14-dressup-decorations");
  Tap(std::string(kControls) + "NeckList/Item1");
  WaitFrames(10);
  Tap(next);
  Tap(std::string(kControls) + "HeadList/Item2");
  WaitFrames(10);
  Tap(next);
  Tap(std::string(kControls) + "SprayList/Content/Item6");
  WaitFrames(5);
  Stroke(kHead, 12);
  Tap(next);
  Tap(std::string(kControls) + "PenList/Content/Item1");
  WaitFrames(5);
  Stroke(kNeck, 12);
  WaitFrames(5);
  Shot("14-dressup-decorations.png");
  Tap(next);

  Stage("15-title-saved-look");
  WaitFor("Title/Level0");
  WaitSeconds(1);
  Shot("15-title-saved-look.png");

  // One color bought with the coins earned, the first one still locked. Short of coins, the
  // lock offers a rewarded video for more, and a person watches it and taps the color again.
  Stage("16-purchase");
  Tap("Title/Level0");
  WaitFor(std::string(kControls) + "SprayList/Content/Item0");
  Do([this] {
    // The first color still locked: a lock marker to a person, an unset unlock flag to the store.
    m_purchaseSlot = 0;
    while (Find(Ui(), PurchaseSlot(), true) && Preferences::instance().GetInt(fmt::format("colorItem0_0_{}", m_purchaseSlot), 0) == 1) ++m_purchaseSlot;
    if (!Find(Ui(), PurchaseSlot(), true)) {
      Log::Info("Autoplay: every color is bought already");
      m_purchaseSlot = -1;
    }
  });
  BuyThenPick([this] { return m_purchaseSlot < 0 ? std::string(kControls) + "SprayList/Content/Item0" : PurchaseSlot(); },
              [this] { return m_purchaseSlot < 0 ? std::string() : fmt::format("colorItem0_0_{}", m_purchaseSlot); });
  WaitFrames(10);
  Shot("16-purchase.png");
  // Back to the title, where the next loop starts.
  Tap("Screens/HUD/SettingsButton");
  Tap("Screens/Settings/Card/BackTitle");
  WaitFor("Title/Level1");
}

// Queues nothing; it labels the actions planned after it. m_stage follows when Step reaches the
// first of them.
void Autoplay::Stage(const std::string& name) { m_planStage = name; }

// Asks for the name again on each frame until the element can be tapped. It is done once the press
// is fed; whether the tap had an effect is left to the actions that follow.
void Autoplay::Tap(std::function<std::string()> element) {
  m_actions.push_back({m_planStage, [this, element] {
                         const std::string name = element();
                         const UiMapEntry* e = Find(Ui(), name, true);
                         if (!e) {
                           m_waitingFor = name;
                           return false;
                         }
                         Press(Centre(*e));
                         return true;
                       }});
}

void Autoplay::WaitFor(const std::string& element) {
  m_actions.push_back({m_planStage, [this, element] {
                         if (Find(Ui(), element, true)) return true;
                         m_waitingFor = element;
                         return false;
                       }});
}

// Satisfied by elements that are covered or take no taps, unlike WaitFor, so an ad counts as
// showing while its close button is still locked.
void Autoplay::WaitShowing(const std::string& root) {
  m_actions.push_back({m_planStage, [this, root] {
                         for (const UiMapEntry& e : Ui())
                           if (Under(e.path, root)) return true;
                         m_waitingFor = root;
                         return false;
                       }});
}

void Autoplay::CloseAd(const std::string& root) {
  m_actions.push_back({m_planStage, [this, root] {
                         // Named before the search, so if the ad disappears without its button
                         // having been pressed, the wait runs into the deadline.
                         m_waitingFor = root + "/Close";
                         if (const UiMapEntry* close = Find(Ui(), m_waitingFor, true)) {
                           Press(Centre(*close));
                           return true;
                         }
                         // Counting down: a person waits for it however long it takes.
                         for (const UiMapEntry& e : Ui())
                           if (Under(e.path, root)) {
                             // Gives this frame's time back to the patience, as Blocked does for
                             // other overlays. The break keeps it to once a frame, however many
                             // elements the ad has.
                             m_blockedTime += Time::unscaledDeltaTime();
                             break;
                           }
                         return false;
                       }});
}

void Autoplay::WaitFrames(int frames) {
  // Frames spent behind an overlay do not count, since Step is not called then. For 5 frames it
  // finishes on the sixth call.
  m_actions.push_back({m_planStage, [this, frames] { return ++m_counter > frames; }});
}

void Autoplay::WaitSeconds(double seconds) {
  // Measured by the clock and not by calls, so time behind an overlay does count here.
  m_actions.push_back({m_planStage, [this, seconds] { return Time::unscaledTime() - m_waitStart >= seconds; }});
}

// Feeds one pointer event per call: a press, framesPerLeg moves for each leg, then a release.
// Needs at least one point. Five points at 12 frames a leg make 1 + 48 + 1 = 50 calls.
void Autoplay::Stroke(std::vector<Vector2> through, int framesPerLeg) {
  m_actions.push_back({m_planStage, [this, through, framesPerLeg] {
                         // Turns fractions into window pixels: at 540 by 960, (0.50, 0.40) becomes
                         // (270, 384). The options must therefore match the real window size.
                         const Vector2 size(float(m_options.windowWidth), float(m_options.windowHeight));
                         const int legs = int(through.size()) - 1;
                         const int k = m_counter++;
                         if (k == 0) {
                           Input::Feed({InputEvent::Kind::Down, through[0] * size});
                           return false;
                         }
                         if (k > legs * framesPerLeg) {
                           Input::Feed({InputEvent::Kind::Up, through.back() * size});
                           return true;
                         }
                         // k is 1 on the first move, hence the subtraction. With 12 frames a leg,
                         // k = 12 is leg 0 at t = 1, exactly on the second point, and k = 13 is
                         // leg 1 at t = 1/12.
                         const int leg = (k - 1) / framesPerLeg;
                         const float t = float((k - 1) % framesPerLeg + 1) / float(framesPerLeg);
                         const Vector2 p = through[size_t(leg)] + (through[size_t(leg) + 1] - through[size_t(leg)]) * t;
                         Input::Feed({InputEvent::Kind::Move, p * size});
                         return false;
                       }});
}

void Autoplay::Shot(const std::string& name) {
  m_actions.push_back({m_planStage, [this, name] {
                         // Without a folder the action still takes its frame, so the visit runs
                         // the same with or without pictures.
                         if (!m_options.screenshotDir.empty()) m_pendingShot = m_options.screenshotDir + "/" + name;
                         return true;
                       }});
}

void Autoplay::Do(std::function<void()> what) {
  m_actions.push_back({m_planStage, [what] {
                         what();
                         return true;
                       }});
}

// Compares against m_coinsAtMark, so an earlier action has to set the mark. m_coins is fresh,
// because OnEvents updates it before any action runs.
void Autoplay::WaitCoins(std::function<bool(int, int)> done) {
  m_actions.push_back({m_planStage, [this, done] {
                         if (done(m_coinsAtMark, m_coins)) return true;
                         m_waitingFor = "the coin balance";
                         return false;
                       }});
}

// Taps the slot to take what it holds. A locked one is bought first; short of coins, its dialog
// offers a video, which Blocked answers, and the lock is tapped again once the coins have come.
// An empty key: nothing there to buy.
void Autoplay::BuyThenPick(std::function<std::string()> slot, std::function<std::string()> unlockKey) {
  Do([this] {
    m_coinsAtMark = m_coins;
    m_counter = 0;
    m_wantRewardCoins = true;
  });
  m_actions.push_back({m_planStage, [this, slot, unlockKey] {
                         const std::string key = unlockKey();
                         if (key.empty() || Preferences::instance().GetInt(key, 0) == 1) {
                           if (m_counter > 0) Log::Info("Autoplay: bought \"{}\" for {} coins", slot(), m_coinsAtMark - m_coins);
                           return true;
                         }
                         m_waitingFor = slot();
                         const UiMapEntry* e = Find(Ui(), m_waitingFor, true);
                         // After a try, the next waits for the reward's coins.
                         if (!e || (m_counter > 0 && m_coins == m_coinsAtMark)) return false;
                         Log::Info("Autoplay: buying \"{}\" with {} coins", m_waitingFor, m_coins);
                         m_coinsAtMark = m_coins;
                         m_counter = 1;
                         Press(Centre(*e));
                         return false;
                       }});
  Do([this] { m_wantRewardCoins = false; });
  WaitFrames(10);
  Tap(std::move(slot));
}

// ---- what a person sees ----

const UiMapEntry* Autoplay::Find(const std::vector<UiMapEntry>& ui, const std::string& element, bool mustTakeTaps) const {
  for (const UiMapEntry& e : ui) {
    if (!Names(e.path, element)) continue;
    // Passes over a match that cannot be tapped instead of giving up, so a hidden element does not
    // mask a usable one with the same name.
    if (mustTakeTaps && (!e.interactable || e.covered || e.rect[2] <= 0 || e.rect[3] <= 0)) continue;
    return &e;
  }
  return nullptr;
}

const std::vector<UiMapEntry>& Autoplay::Ui() {
  // Builds the map at most once a frame, however many lookups are made. Pointers from Find lead
  // into it and must not be kept for a later frame.
  if (m_uiFrame != Time::frameCount()) {
    m_ui = UiMap::Build(false);
    m_uiFrame = Time::frameCount();
  }
  return m_ui;
}

std::string Autoplay::PurchaseSlot() const { return fmt::format("{}SprayList/Content/Item{}", kControls, m_purchaseSlot); }

int Autoplay::Coins() const { return Preferences::instance().GetInt("coin", 0); }

// Compares balances from one frame to the next, so a gain and a payment within the same frame show
// up as their difference.
void Autoplay::WatchCoins() {
  const int now = Coins();
  if (now == m_coins) return;
  Log::Info("Autoplay: coins {} -> {}", m_coins, now);
  if (now < m_coins) Log::Info("Autoplay: spent {} coins at stage {}", m_coins - now, m_stage);
  (now > m_coins ? m_earned : m_spent) += std::abs(now - m_coins);
  m_coins = now;
}

// The sale scene's two pictures, as its log line names them.
bool Autoplay::ReadRequest() {
  const std::vector<LogLine> lines = Log::Lines();
  // Newest line first, so a later loop reads its own buyer's request and not that of an earlier
  // one.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    int g = 0, c = 0, d = 0;
    const char* at = std::strstr(it->text.c_str(), "Buyer asks for goods ");
    // All three numbers must be read; a line cut short is skipped and the search goes on to older
    // ones.
    if (at && std::sscanf(at, "Buyer asks for goods %d, color %d, decal %d", &g, &c, &d) == 3) {
      m_request[0] = g, m_request[1] = c, m_request[2] = d;
      return true;
    }
  }
  Log::Warning("Autoplay: the buyer's request was not in the log; choosing the first goods, color and decal");
  // Color 4 is the same Item4 that the spray stage falls back to.
  m_request[0] = 0, m_request[1] = 4, m_request[2] = 0;
  return false;
}

// Feeds the press alone; OnEvents sends the release on its next call. There is room for one
// pending tap, so an action should press at most once per call.
void Autoplay::Press(Vector2 windowPixels) {
  Input::Feed({InputEvent::Kind::Down, windowPixels});
  m_pressed = true;
  m_pressAt = windowPixels;
}

}  // namespace sp
