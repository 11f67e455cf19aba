/*
 * Checks that a time of day becomes its next local occurrence, today or tomorrow.
 */
#include "services/notification_manager.h"

#include <gtest/gtest.h>

#include <ctime>

namespace sp {
namespace {

TEST(NotificationManager, NextLocalOccurrenceOfTheTimeOfDay) {
  std::tm at{};
  // Months count from 0, and tm_isdst of -1 lets mktime work out daylight saving.
  at.tm_year = 125, at.tm_mon = 5, at.tm_mday = 30, at.tm_hour = 7, at.tm_isdst = -1;  // 2025-06-30 07:00 local
  const std::time_t seven = std::mktime(&at);
  auto local = [](std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
  };
  const std::tm today = local(NotificationManager::ConvertIntToDatetime(8, 30, seven));
  EXPECT_EQ(today.tm_mday, 30);
  EXPECT_EQ(today.tm_hour, 8);
  EXPECT_EQ(today.tm_min, 30);
  // 5400 seconds after 07:00 is exactly 08:30, which already counts as past.
  for (int minutesPast : {0, 1, 600}) {
    const std::tm next = local(NotificationManager::ConvertIntToDatetime(8, 30, seven + 5400 + minutesPast * 60));
    EXPECT_EQ(next.tm_mon, 6) << "tomorrow is July 1st";
    EXPECT_EQ(next.tm_mday, 1);
    EXPECT_EQ(next.tm_hour, 8);
  }
}

}  // namespace
}  // namespace sp
