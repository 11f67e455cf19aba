/*
 * Checks the message bus: callbacks are kept in one list per message type, and a send walks that
 * list from the newest registration to the oldest. Listeners append their names to a shared
 * vector, so comparing it with an expected list checks both who was called and in what order. Two
 * switches on a listener change the bus in the middle of a send.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_manager.h"

namespace sp {
namespace {

struct Listener {
  std::string name;
  std::vector<std::string>* calls{nullptr};
  MsgManager* bus{nullptr};
  Listener* toAddDuringSend{nullptr};
  bool removeSelfDuringSend{false};

  // Logs the call first, then changes the list for the message's own type while the bus is still
  // walking it. The callbacks bound here are new objects, so the removal works only if the bus
  // compares by value.
  void Handle(const GameMsg& m) {
    calls->push_back(name);
    if (toAddDuringSend) bus->Add(m.type, MsgManager::Callback::Bind(toAddDuringSend, &Listener::Handle));
    if (removeSelfDuringSend) bus->Remove(m.type, MsgManager::Callback::Bind(this, &Listener::Handle));
  }
  void Other(const GameMsg&) { calls->push_back(name + ".other"); }
};

// The callbacks hold plain pointers to a, b and c, which live as long as the fixture. Each Cb call
// binds anew, so no test can rely on removing the very object it added.
struct Bus : ::testing::Test {
  MsgManager bus;
  std::vector<std::string> calls;
  Listener a{"A", &calls, &bus}, b{"B", &calls, &bus}, c{"C", &calls, &bus};
  static MsgManager::Callback Cb(Listener& l) { return MsgManager::Callback::Bind(&l, &Listener::Handle); }
  void Send(const std::string& type) { bus.Send(GameMsg(type, {})); }
};

TEST_F(Bus, LaterRegistrationsAreCalledFirst) {
  for (Listener* l : {&a, &b, &c}) bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(*l));
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(Bus, SendingAnUnregisteredTypeCreatesNoList) {
  Send(GameMsg::PAUSE_GAME);
  EXPECT_FALSE(bus.HasList(GameMsg::PAUSE_GAME));
  EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, DuplicatesAreCalledTwiceAndOneRemoveLeavesOne) {
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls.size(), 2u);
  bus.Remove(GameMsg::UPDATE_INFO_TEXT, Cb(a));  // a freshly bound, equal callback
  calls.clear();
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls.size(), 1u);
}

// Each removal differs from the registration in just one part, handler, owner or type, so none may
// match and the count stays 1.
TEST_F(Bus, CallbacksAreEqualByOwnerAndHandler) {
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  bus.Remove(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(&a, &Listener::Other));  // other handler
  bus.Remove(GameMsg::UPDATE_INFO_TEXT, Cb(b));                                            // other owner
  bus.Remove(GameMsg::BACK_TITLE_UI, Cb(a));                                               // other type
  EXPECT_EQ(bus.ListenerCount(GameMsg::UPDATE_INFO_TEXT), 1u);
}

TEST_F(Bus, ListenerAddedDuringASendWaitsForTheNextSend) {
  a.toAddDuringSend = &b;
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
  // Without this reset the second send would register B once more. B is called first then, because
  // it was added after A.
  a.toAddDuringSend = nullptr;
  calls.clear();
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

// C is registered last and so called first; it leaves the list while B and A are still waiting for
// their turn.
TEST_F(Bus, ListenerRemovingItselfDoesNotDisturbEarlierOnes) {
  c.removeSelfDuringSend = true;
  for (Listener* l : {&a, &b, &c}) bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(*l));
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
  calls.clear();
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

// Unlike a type that never had a listener, one whose last listener left still reports a list.
TEST_F(Bus, EmptiedListStaysAndCallsNothing) {
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  bus.Remove(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_TRUE(bus.HasList(GameMsg::UPDATE_INFO_TEXT));
  EXPECT_TRUE(calls.empty());
}

// Destroy drops the existing registration, and later calls must neither register anything nor
// fail.
TEST_F(Bus, DoesNothingAfterDestroy) {
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  bus.Destroy();
  bus.Add(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  bus.Remove(GameMsg::UPDATE_INFO_TEXT, Cb(a));
  Send(GameMsg::UPDATE_INFO_TEXT);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace sp
