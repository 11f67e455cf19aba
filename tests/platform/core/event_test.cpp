/*
 * Checks what listeners may do to an event while it is being raised: add others, destroy it, or
 * raise it again. Listeners are keyed by an owner's address.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/event.h"

namespace sp {
namespace {

TEST(Event, ListenersAddedWhileRaisingWaitForTheNextRaise) {
  Event<int> e;
  int calls = 0;
  int owner2 = 0;
  e.Add(&calls, [&](int) {
    ++calls;
    e.Add(&owner2, [&](int) { ++calls; });
  });
  e.Raise(1);
  EXPECT_EQ(calls, 1);
  e.Remove(&calls);
  e.Raise(1);
  EXPECT_EQ(calls, 2);
}

TEST(Event, AListenerMayDestroyTheEvent) {
  auto e = std::make_unique<Event<>>();
  int after = 0;
  e->Add(&after, [&] { e.reset(); });
  e->Add(&e, [&] { ++after; });
  e->Raise();  // ASan reports any touch of the freed event
  EXPECT_EQ(after, 0);
}

TEST(Event, NestedRaiseKeepsOuterListeners) {
  Event<> e;
  int outer = 0, inner = 0;
  bool nested = false;
  e.Add(&outer, [&] {
    ++outer;
    if (!nested) {
      nested = true;
      e.Raise();
    }
  });
  e.Add(&inner, [&] { ++inner; });
  // The nested raise calls both listeners, then the first raise goes on to the second listener:
  // two calls each.
  e.Raise();
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 2);
}

}  // namespace
}  // namespace sp
