// Purchases killed at seeded moments: after every kill the store is consistent (coins spent equal
// the prices of the items unlocked) and the game still starts on it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "common/harness.h"
#include "core/game.h"
#include "core/game_settings.h"
#include "platform/storage/preferences.h"
#include "common/temp_dir.h"

namespace sp {
namespace {

constexpr int kCharacters = 3;

struct Locked {
  int kind;  // 0 color, 1 decoration, 2 goods
  int type;
  int index;
  int price;
};

// Every item a fresh install leaves locked, for one character.
std::vector<Locked> LockedItems() {
  // One character's list comes to 26 items: 2 x 7 colors, 2 + 2 + 4 decorations and 4 goods.
  std::vector<Locked> out;
  for (int type = 0; type < 2; ++type)
    for (int i = 7; i < 14; ++i) out.push_back({0, type, i, GameSettings::UNLOCK_COLOR_COIN});
  // Counts per decoration type, not prices. Indices 0 and 1 are left out as already unlocked, so 6
  // decals contribute indices 2 to 5.
  const int decorations[] = {4, 4, 6};  // neck, head, decal
  for (int type = 0; type < 3; ++type)
    for (int i = 2; i < decorations[type]; ++i) out.push_back({1, type, i, GameSettings::UNLOCK_DECORATION_COIN});
  for (int i = 2; i < 6; ++i) out.push_back({2, 0, i, GameSettings::UNLOCK_GOODS_COIN});
  return out;
}

bool Unlocked(const Game& g, const Locked& l) {
  if (l.kind == 0) return g.GetColorItemUnlock(l.type, l.index);
  if (l.kind == 1) return g.GetDcorationItemUnlock(l.type, l.index);
  return g.GetGoodsItemUnlock(l.index);
}

// Exactly enough coins to buy the whole list for the three characters, so a run that gets to the
// end should leave a balance of zero.
int TotalPrice() {
  int sum = 0;
  for (const auto& l : LockedItems()) sum += l.price;
  return sum * kCharacters;
}

// Buys whatever is still locked, as fast as it can, until killed.
[[noreturn]] void BuyEverything(const std::string& dir) {
  Preferences::instance().Open(dir);
  Game game;
  for (int c = 0; c < kCharacters; ++c) {
    game.playerIndex = c;
    for (const auto& l : LockedItems()) {
      // Skipping what is already unlocked lets the next round carry on where the killed child
      // stopped instead of paying again.
      if (Unlocked(game, l)) continue;
      if (l.kind == 0) game.BuyColorItem(l.type, l.index, l.price);
      else if (l.kind == 1) game.BuyDecorationItem(l.type, l.index, l.price);
      else game.BuyGoodsItem(l.index, l.price);
    }
  }
  // The child is a fork of the test process, so it must not return into the test or run the
  // parent's exit handlers.
  _exit(0);
}

TEST(PurchaseCrash, BalanceAndUnlocksStayConsistentAcrossKills) {
  test::TempDir dir;
  const int total = TotalPrice();
  {
    Preferences store;
    ASSERT_TRUE(store.Open(dir.path()));
    store.SetInt("coin", total);
  }
  std::mt19937 seeded(1234);
  bool finished = false;
  for (int round = 0; round < 40 && !finished; ++round) {
    const pid_t child = fork();
    // This must stop the test before the kill below: with a child of -1, kill would signal every
    // process the user may signal.
    ASSERT_GE(child, 0);
    if (child == 0) BuyEverything(dir.path());
    // The seed repeats the same delays, between 0.2 and 4 ms, but where the child is when the
    // signal lands still depends on scheduling.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 4000)(seeded)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // True only if the child reached _exit before the signal, which means nothing was left to buy.
    // Killing a child that has exited but is not yet waited for does no harm.
    finished = WIFEXITED(status);

    Preferences store;
    ASSERT_TRUE(store.Open(dir.path()));
    int spent = 0, unlocked = 0;
    for (int c = 0; c < kCharacters; ++c) {
      for (const auto& l : LockedItems()) {
        const std::string key = l.kind == 0   ? fmt::format("colorItem{}_{}_{}", c, l.type, l.index)
                                : l.kind == 1 ? fmt::format("decorationItem{}_{}_{}", c, l.type, l.index)
                                              : fmt::format("goods{}_{}", c, l.index);
        if (store.GetInt(key, 0) == 1) {
          spent += l.price;
          ++unlocked;
        }
      }
    }
    // A lost "coin" key reads as -1 and gives total + 1, more than the full list costs, so it
    // fails too.
    ASSERT_EQ(total - store.GetInt("coin", -1), spent) << "round " << round << ", " << unlocked << " items unlocked";
  }

  HarnessOptions o;
  o.dataDir = dir.path();
  Harness h(o);
  ASSERT_TRUE(h.started()) << h.error();
  h.RunFrames(30);
  EXPECT_TRUE(h.Logged("Scene \"UI\" loaded"));
}

}  // namespace
}  // namespace sp
