#pragma once
// Local notifications: this game schedules none; the facade keeps the calls a later one may use.
#include <ctime>
#include <string>

namespace sp {

class NotificationManager {
 public:
  static void NotificationMessage(const std::string& message, int hour, int minute, bool isRepeatDay);  // does nothing
  static void CleanNotification();                                                                       // does nothing
  // The next local h:minute:00: today while that is still ahead, otherwise tomorrow.
  static std::time_t ConvertIntToDatetime(int h, int minute);
  static std::time_t ConvertIntToDatetime(int h, int minute, std::time_t now);
};

}  // namespace sp
