/*
 * Turns SIGTERM and SIGINT into one process-wide flag that stays raised until Clear.
 */
#include "platform/core/quit_signal.h"

#include <atomic>
#include <csignal>

namespace sp {

namespace {
std::atomic<bool> g_raised{false};
// The handler can interrupt a thread anywhere, so its store must not wait on a lock.
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

void OnSignal(int) { g_raised.store(true); }
}  // namespace

void QuitSignal::Install() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignal::raised() { return g_raised.load(); }

void QuitSignal::Clear() { g_raised.store(false); }

}  // namespace sp
