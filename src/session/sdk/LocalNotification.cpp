/*
 * Passes notification requests to the Java class, with times as milliseconds since 1970.
 * RegisterNotificationMessage turns an hour and minute into such a time through TodayAt and then
 * goes through NotificationMessage like a direct call.
 */
#include "session/sdk/LocalNotification.h"

#include <ctime>
#include <string>

#include "platform/JavaBridge.h"

namespace client {
namespace {

platform::JavaBridge& Java() { return platform::JavaBridge::Current(); }

}  // namespace

void LocalNotification::RegisterPermission() { Java().CallVoid(kJavaClass, "RegisterPermission"); }

void LocalNotification::NotificationMessage(std::string_view title, std::string_view message, std::int64_t date,
                                            bool isRepeatDay) {
  Java().CallVoid(kJavaClass, "NotificationMessage",
                  {std::string(title), std::string(message), date, isRepeatDay});
}

void LocalNotification::CleanNotification() { Java().CallVoid(kJavaClass, "CleanNotification"); }

void LocalNotification::RegisterNotificationMessage(std::string_view title, std::string_view message, int hour,
                                                    int minute, bool isRepeatDay) {
  NotificationMessage(title, message, TodayAt(static_cast<std::int64_t>(std::time(nullptr)), hour, minute),
                      isRepeatDay);
}

// Keeps the local date of now and replaces the time of day, so at 20:00 a request for 8:30 gives
// 8:30 of the same day, which is already past.
std::int64_t LocalNotification::TodayAt(std::int64_t now, int hour, int minute) {
  const std::time_t seconds = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  // -1 lets mktime work out whether daylight saving applies at the new time; the flag copied from
  // now may differ on a changeover day.
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

}  // namespace client
