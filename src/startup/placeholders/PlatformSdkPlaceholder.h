// Placeholder of the local notifications until their subsystem lands: the desktop build's answers.
// Each call is recorded in the start-up trace under its name. The SDK facade, its message bridge,
// the device services and the video player are the session layer's own.
#pragma once

#include <string>
#include <string_view>

#include "session/sdk/AndroidBridge.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"

namespace client {

// The device's local notifications: recorded, nothing is scheduled on the desktop.
class LocalNotification {
 public:
  static void CleanNotification();
  static void RegisterPermission();
  static void RegisterNotificationMessage(std::string_view title, std::string_view message, int hour, int minute,
                                          bool repeatDaily);
};

}  // namespace client
