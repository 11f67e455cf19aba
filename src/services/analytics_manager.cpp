#include "services/analytics_manager.h"

#include "platform/core/log.h"

namespace sp {

namespace {
std::vector<std::string> g_events;
}

void AnalyticsManager::Init() { g_events.clear(); }

void AnalyticsManager::LogEvent(const std::string& name) {
  g_events.push_back(name);
  Log::Info("Analytics event \"{}\"", name);
}

const std::vector<std::string>& AnalyticsManager::loggedEvents() { return g_events; }

}  // namespace sp
