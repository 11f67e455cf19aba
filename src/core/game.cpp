/*
 * Keeps the player's coins and unlock flags in the preferences store and steers the way between
 * title and levels. Unlock keys are built from playerIndex, so that field decides whose items are
 * read or bought. Purchases and starter items are written as one group of values, while a coin
 * credit gets a ticket that OnFrame checks until the store has saved it. Counters hear of changes
 * through UPDATE_INFO_TEXT and then read the balance again. A level ends through GameWin or
 * GameFailed, which share isLeveEnd; CreateLevel and ToTitle clear it for the next round.
 */
#include "core/game.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "core/app.h"
#include "core/scene_loader.h"
#include "levels/level.h"
#include "levels/saved_job.h"
#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/app_update_man.h"
#include "services/google_in_app_review.h"
#include "services/store_kit_mgr.h"

namespace sp {

void Game::DescribeFields(Fields<Game>& f) { f.Field("colors", &Game::colors); }

// ---- progress -------------------------------------------------------------------------------

int Game::coin() const { return Preferences::instance().GetInt("coin", 0); }

void Game::setCoin(int value) {
  Preferences& prefs = Preferences::instance();
  // While a credit is waiting, the saved balance must stay the one before the first credit. With
  // 100 saved, setting 150 and then 180 during one busy spell keeps 100 here, because 150 was not
  // saved either.
  if (!m_coinSaving) m_savedCoin = coin();
  m_coinTicket = prefs.Commit({{"coin", value}});
  // A write that is through at once leaves this false, and OnFrame then sends no second message.
  m_coinSaving = !prefs.Committed(m_coinTicket);
  msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT, {}));
}

int Game::shownCoin() const {
  // With no store at all the run plays without saving and shows what it has.
  const Preferences& prefs = Preferences::instance();
  // Asks the store again because m_coinSaving is cleared only in OnFrame; a write that finished
  // since then already shows the new balance.
  return m_coinSaving && prefs.IsOpen() && !prefs.Committed(m_coinTicket) ? m_savedCoin : coin();
}

namespace {
// Only exactly 1 counts as unlocked.
bool ReadUnlock(const std::string& key) { return Preferences::instance().GetInt(key, 0) == 1; }
// Locking stores 0 instead of removing the key; ReadUnlock treats both alike.
void WriteUnlock(const std::string& key, bool value) { Preferences::instance().SetInt(key, value ? 1 : 0); }

// Player 1, type 0, index 3 gives "colorItem1_0_3". Stored progress is found by these exact
// strings, so a changed format would make owned items read as locked.
std::string ColorKey(int player, int type, int index) { return fmt::format("colorItem{}_{}_{}", player, type, index); }
std::string DecorationKey(int player, int type, int index) { return fmt::format("decorationItem{}_{}_{}", player, type, index); }
std::string GoodsKey(int player, int index) { return fmt::format("goods{}_{}", player, index); }
}  // namespace

bool Game::GetColorItemUnlock(int type, int index) const { return ReadUnlock(ColorKey(playerIndex, type, index)); }
void Game::SetColorItemUnlock(int type, int index, bool value) { WriteUnlock(ColorKey(playerIndex, type, index), value); }
bool Game::GetDcorationItemUnlock(int type, int index) const { return ReadUnlock(DecorationKey(playerIndex, type, index)); }
void Game::SetDecorationItemUnlock(int type, int index, bool value) { WriteUnlock(DecorationKey(playerIndex, type, index), value); }
bool Game::GetGoodsItemUnlock(int index) const { return ReadUnlock(GoodsKey(playerIndex, index)); }
void Game::SetGoodsItemUnlock(int index, bool value) { WriteUnlock(GoodsKey(playerIndex, index), value); }

BuyResult Game::BuyColorItem(int type, int index, int price) { return Buy(price, ColorKey(playerIndex, type, index)); }
BuyResult Game::BuyDecorationItem(int type, int index, int price) { return Buy(price, DecorationKey(playerIndex, type, index)); }
BuyResult Game::BuyGoodsItem(int index, int price) { return Buy(price, GoodsKey(playerIndex, index)); }

BuyResult Game::Buy(int price, const std::string& unlockKey) {
  const int balance = coin();
  // A negative price would raise the balance, so it is refused like a short one. A price equal to
  // the balance passes and leaves 0, and the subtraction below cannot go under zero.
  if (price < 0 || balance < price) return BuyResult::NotEnoughCoins;
  if (!Preferences::instance().SetInts({{"coin", balance - price}, {unlockKey, 1}})) {
    Log::Error("The purchase of '{}' could not be saved; it stays locked and the balance stays {}", unlockKey, balance);
    return BuyResult::WriteFailed;
  }
  msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT, {}));
  return BuyResult::Bought;
}

namespace {
std::string StarterKey(int player) { return fmt::format("starterItems{}", player); }

// Yields 22 keys for a character: 2 x 7 colors, 3 x 2 decorations and 2 goods. A key added here
// also reaches characters already marked, since GrantStarterItems writes whatever is missing,
// though its log then calls the item lost.
std::vector<std::string> StarterUnlocks(int player) {
  std::vector<std::string> keys;
  for (int type = 0; type < 2; ++type)
    for (int i = 0; i <= 6; ++i) keys.push_back(ColorKey(player, type, i));
  for (int type = 0; type < 3; ++type)
    for (int i = 0; i < 2; ++i) keys.push_back(DecorationKey(player, type, i));
  for (int i = 0; i < 2; ++i) keys.push_back(GoodsKey(player, i));
  return keys;
}
}  // namespace

void Game::GrantStarterItems(int player) {
  const bool marked = Preferences::instance().GetInt(StarterKey(player), 0) == 1;
  const std::vector<std::string> unlocks = StarterUnlocks(player);
  std::vector<std::pair<std::string, int>> writes;
  for (const std::string& key : unlocks)
    if (!ReadUnlock(key)) writes.emplace_back(key, 1);
  // Counted before the marker joins the list, so the log speaks of items alone: 3 locked items on
  // an unmarked character make 4 writes but a count of 3.
  const size_t missing = writes.size();
  if (marked && missing == 0) return;
  if (!marked) writes.emplace_back(StarterKey(player), 1);
  if (!Preferences::instance().SetInts(writes)) {
    Log::Error("Character {}'s starter items could not be saved; they are granted again when it is next shown", player);
    return;
  }
  // Character 0 gets its items with the first start's balance, so a balance without them is damage.
  if (marked) Log::Warning("Character {} had lost {} of its starter items; they are unlocked again", player, missing);
  else if (player == 0 && missing == unlocks.size()) Log::Warning("Progress holds a balance but none of character 0's starter items; granted them");
  else if (missing == 0) Log::Info("Character {} already owns its starter items; marked them as granted", player);
  else Log::Info("Character {} gets its starter items ({} newly unlocked)", player, missing);
}

void Game::InitGame() {
  // Tests for the key and not for a zero balance, because a player who has spent everything also
  // has 0 coins and must not be set up anew.
  if (!Preferences::instance().HasKey("coin")) {
    // One write: a first start cut short leaves no "coin", so the next start writes it all again.
    std::vector<std::pair<std::string, int>> defaults{{"coin", 0}, {StarterKey(0), 1}};
    for (const std::string& key : StarterUnlocks(0)) defaults.emplace_back(key, 1);
    if (!Preferences::instance().SetInts(defaults)) Log::Error("The first start's progress could not be saved; the next start writes it again");
    playerIndex = 0;
    msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT, {}));
  } else {
    GrantStarterItems(0);
  }
  ToTitle();
  CreatePath();
}

void Game::CreatePath() {
  // The image paths are built from savePath at the time of each call, so reading or saving a look
  // needs this to have run.
  savePath = Device::persistentDataPath();
  // The parent folder comes first in the list, so it is there when the two inside it are created.
  for (const std::string& dir : {savePath, savePath + "/SkinTextures", savePath + "/DecorationTextures"})
    if (!Files::IsDirectory(dir)) Files::CreateDirectory(dir);
}

// ---- lifecycle ------------------------------------------------------------------------------

void Game::OnFirstFrame() {
  InitGame();
  InitNative(true);
}

void Game::OnFrame() {
  AdsManager::instance().Update();
  // The flag is tested first, so the store is asked only while a credit is waiting.
  if (m_coinSaving && Preferences::instance().Committed(m_coinTicket)) {
    m_coinSaving = false;  // a busy store let go: the credit may show now
    msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT, {}));
  }
}

// A pause caused by our own form sets isShowNativeView, and the matching resume clears it; the ads
// manager hears of neither. The next pause without a form is reported again.
void Game::OnAppPause(bool pause) {
  // Our own forms cover the game as the review does; coming back from one is no return to the app.
  if (pause && CoveredByOwnForm()) isShowNativeView = true;
  if (!isShowNativeView) {
    AdsManager::instance().OnAppActive(pause);
  } else if (!pause) {
    isShowNativeView = false;
  }
}

bool Game::CoveredByOwnForm() {
  if (AdsManager::instance().IsShowingForm()) return true;
  // This component may be absent; then the ads manager's forms alone decide.
  auto* update = sceneObject().GetComponent<AppUpdateMan>();
  return update && update->updating();
}

void Game::InitNative(bool isAuthorized) {
  StoreKitMgr::Instance().OnAuthorizationRequestDone.Remove(this);
  AnalyticsManager::Init();
  AdsManager::instance().Init(isAuthorized);
}

void Game::ShowReview() {
  // Set before the review opens, so a pause it causes already finds the flag.
  isShowNativeView = true;
  if (auto* review = sceneObject().GetComponent<GoogleInAppReview>()) review->OpenReview();
  else Log::Warning("Game has no GoogleInAppReview beside it; the review was not requested.");
}

// ---- level flow -----------------------------------------------------------------------------

void Game::setIsPause(bool value) {
  isPause = value;
  // Flag and time scale change before the message goes out, so listeners that read them see the
  // new state.
  Time::setTimeScale(value ? 0.0f : 1.0f);
  msgManager.Send(GameMsg(GameMsg::PAUSE_GAME, {}));
}

// The level flow loads through the App's scene loader; a scene without them is a setup mistake.
SceneLoader* Game::Loader() {
  // Callers test for nullptr and skip just the load; their remaining steps still run.
  SP_CHECK(App::instance() && App::instance()->sceneLoader(), nullptr,
           "Game's level flow needs an App with a SceneLoader in the main scene; nothing was loaded.");
  return App::instance()->sceneLoader();
}

void Game::ToTitle() {
  // Back from a level by its own way out: the job ended, so nothing is left to continue.
  if (level) SavedJob::Discard();
  continueJob.reset();
  if (SceneLoader* loader = Loader()) loader->Load("UI");
  isLeveEnd = false;
  // GameWin and GameFailed leave the time scale at 0, so it has to be set back to 1 here.
  setIsPause(false);
}

void Game::CreateLevel(bool isSoldAnim) {
  isLeveEnd = false;
  // With gameLevel 3 this is "Level3"; the sold animation ignores gameLevel. The same name is
  // logged as the analytics event.
  const std::string name = isSoldAnim ? "LevelSoldCG" : fmt::format("Level{}", gameLevel);
  if (SceneLoader* loader = Loader()) loader->LoadAsync(name, LoadSceneMode::Additive);
  AdsManager::instance().LoadIad();
  AnalyticsManager::LogEvent(name);
}

void Game::ContinueJob(std::shared_ptr<SavedJob> job) {
  if (!job) return;
  // Both fields are read before the job is moved away, and set before CreateLevel, which builds
  // the scene name from gameLevel.
  gameLevel = job->level;
  playerIndex = job->playerIndex;
  continueJob = std::move(job);
  CreateLevel(false);
}

// Opens whatever gameLevel holds and does not advance it, so the caller sets the number first;
// left unchanged, it opens the same level again, which is what ResetLevel relies on.
void Game::NextLevel() {
  CreateLevel(false);
  msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT, {}));
}

void Game::ResetLevel() { NextLevel(); }

void Game::GameWin() {
  if (isLeveEnd) return;
  // Set before the pause message goes out, so a listener that reports another result during it is
  // turned away.
  isLeveEnd = true;
  setIsPause(true);
  if (level) level->LevelCompleted();
}

void Game::GameFailed() {
  // The first result stands: a failure after a win, or a second failure, changes nothing until the
  // flag is cleared.
  if (isLeveEnd) return;
  isLeveEnd = true;
  setIsPause(true);
  if (level) level->LevelFailed();
}

}  // namespace sp
