/*
 * Turns an hour and minute of local time into the next moment the clock shows them; the two
 * notification calls have empty bodies.
 */
#include "services/notification_manager.h"

#include "platform/sdk/service_clock.h"

namespace sp {

void NotificationManager::NotificationMessage(const std::string&, int, int, bool) {}
void NotificationManager::CleanNotification() {}

std::time_t NotificationManager::ConvertIntToDatetime(int h, int minute) { return ConvertIntToDatetime(h, minute, std::time_t(NowUtcSeconds())); }

std::time_t NotificationManager::ConvertIntToDatetime(int h, int minute, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  std::tm at = local;
  at.tm_hour = h;
  at.tm_min = minute;
  at.tm_sec = 0;
  // A negative value lets mktime work out whether daylight saving applies at that time.
  at.tm_isdst = -1;
  std::time_t t = std::mktime(&at);
  // Equality counts as past: at exactly 10:00:00, asking for 10:00 gives tomorrow.
  if (t <= now) {
    at = local;
    at.tm_mday += 1;  // mktime carries into the next month or year
    at.tm_hour = h;
    at.tm_min = minute;
    at.tm_sec = 0;
    at.tm_isdst = -1;
    t = std::mktime(&at);
  }
  return t;
}

}  // namespace sp
