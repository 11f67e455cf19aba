#pragma once
// The demo player: plays the typical visit (title, sale, workshop, completed screen with the
// rewarded multiplier, dress-up, one purchase) as a person would, through Input::Feed at the
// start of each frame, the path input scripts take. It sees only what a tap could reach (the UI
// map), the coin balance and the log, and closes every ad and dialog through its close button.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/ui_map.h"

namespace sp {

struct AutoplayOptions {
  std::string screenshotDir{};  // empty: no pictures
  int loops{1};
  int windowWidth{540};
  int windowHeight{960};
  double patienceSeconds{10};  // how long a needed button may stay missing or hidden
  std::string failureDir{};    // where the picture of a stop goes without a screenshot folder
};

class Autoplay : public EngineSystem {
 public:
  explicit Autoplay(AutoplayOptions options);
  void OnEvents() override;

  bool finished() const { return m_done; }
  int exitCode() const { return m_failed ? 1 : 0; }
  const std::string& stage() const { return m_stage; }  // the picture being worked towards, e.g. "05-workshop-spray"
  int loop() const { return m_loop; }                  // from 1
  // The picture this frame should be saved as (a full path), once; empty when none.
  std::string TakeScreenshot();
  bool screenshotPending() const { return !m_pendingShot.empty(); }  // known from the events step on
  // Called whenever the stage changes, with the stage just finished (tests read coins there).
  void SetStageObserver(std::function<void(const std::string& finished)> observer) { m_observer = std::move(observer); }

 private:
  // One thing to do; `run` is called once per frame until it returns true.
  struct Action {
    std::string stage{};
    std::function<bool()> run{};
  };
  void Plan();      // this loop's actions
  void Step();      // this frame's part of the first action
  bool Interrupt(const std::vector<UiMapEntry>& ui);  // an ad or dialog in the way: close it; true while one is there
  bool Blocked(const std::vector<UiMapEntry>& ui);
  void Fail(const std::string& element);

  // Building blocks, in play order.
  void Stage(const std::string& name);
  void Tap(std::function<std::string()> element);
  void Tap(const std::string& element) { Tap([element] { return element; }); }
  void TapIfShown(const std::string& element, int withinFrames);
  void WaitFor(const std::string& element);
  void WaitShowing(const std::string& root);  // anything of that overlay or screen
  void CloseAd(const std::string& root);      // once its countdown has ended
  void WaitFrames(int frames);
  void WaitSeconds(double seconds);
  void Stroke(std::vector<Vector2> throughFractions, int framesPerLeg);
  void Shot(const std::string& name);
  void Do(std::function<void()> what);
  void WaitCoins(std::function<bool(int before, int now)> done);
  void BuyThenPick(std::function<std::string()> slot, std::function<std::string()> unlockKey);

  const UiMapEntry* Find(const std::vector<UiMapEntry>& ui, const std::string& element, bool mustTakeTaps) const;
  const std::vector<UiMapEntry>& Ui();
  std::string PurchaseSlot() const;
  int Coins() const;
  void WatchCoins();
  bool ReadRequest();
  void Press(Vector2 windowPixels);

  AutoplayOptions m_options{};
  std::deque<Action> m_actions{};
  std::string m_stage{};       // of the action running now
  std::string m_planStage{};   // of the actions being planned
  std::string m_waitingFor{};  // the element the first action waits for this frame, if any
  int m_earned{0};             // coins seen arriving, all loops
  int m_spent{0};
  int m_loop{1};
  bool m_done{false};
  bool m_failed{false};
  bool m_consentSeen{false};
  double m_waitStart{-1};      // unscaled game time when the first action began waiting; -1: not yet
  double m_blockedTime{0};     // of that wait, spent behind an ad or dialog
  double m_overlayTime{0};     // since an ad or dialog in the way last offered its button
  bool m_pressed{false};       // a tap's press went in; its release goes in next frame
  Vector2 m_pressAt{0, 0};
  int m_counter{0};            // frames or progress of the first action
  int m_coins{0};
  int m_coinsAtMark{0};        // the balance when a coin wait started
  int m_request[3]{0, 0, 0};   // the buyer's goods, color and decal
  int m_purchaseSlot{-1};      // the color being bought; -1: none left
  std::string m_pendingShot{};
  std::vector<UiMapEntry> m_ui{};
  bool m_wantRewardCoins{false};  // a purchase is short: the reward coin dialog is answered, not closed
  long long m_uiFrame{-1};
  std::function<void(const std::string&)> m_observer{};
};

}  // namespace sp
