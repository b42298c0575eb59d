// The device's local notifications (a rest reminder at a time of day). The launcher has no
// notification service of its own, so each call goes to the Java side as a call of this class;
// the recording bridge of the Android paths logs it and the desktop's answers nothing, and
// nothing is scheduled.
#pragma once

#include <cstdint>
#include <string_view>

namespace client {

class LocalNotification {
 public:
  static constexpr const char* kJavaClass = "Notification.LocalNotification";

  static void RegisterPermission();
  // `date`: the moment to show it, in milliseconds since 1970-01-01 UTC.
  static void NotificationMessage(std::string_view title, std::string_view message, std::int64_t date,
                                  bool isRepeatDay);
  static void CleanNotification();
  // Today's date at hour:minute (local time), handed to NotificationMessage.
  static void RegisterNotificationMessage(std::string_view title, std::string_view message, int hour, int minute,
                                          bool isRepeatDay);
  // The milliseconds of today at hour:minute:00 on the local clock of `now` (seconds since 1970).
  static std::int64_t TodayAt(std::int64_t now, int hour, int minute);
};

}  // namespace client
