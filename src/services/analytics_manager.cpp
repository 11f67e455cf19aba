#include "services/analytics_manager.h"

#include "platform/core/log.h"
#include "platform/core/run_reset.h"

namespace sp {

namespace {
std::vector<std::string> g_events;
[[maybe_unused]] const bool kReset = RunReset::Add([] { g_events.clear(); });
}  // namespace

void AnalyticsManager::Init() { g_events.clear(); }

void AnalyticsManager::LogEvent(const std::string& name) {
  g_events.push_back(name);
  Log::Info("Analytics event \"{}\"", name);
}

const std::vector<std::string>& AnalyticsManager::loggedEvents() { return g_events; }

}  // namespace sp
