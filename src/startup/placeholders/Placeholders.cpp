// The placeholder services' bodies: record the call, answer as the desktop build does. The
// per-frame, late and clean-up calls are recorded by the frame loop and quit, which call them.
#include <string>
#include <system_error>

#include "startup/CPlatformConfig.h"
#include "startup/EntryPoint.h"
#include "startup/StartupTrace.h"
#include "engine/Engine.h"
#include "nilo/Nilo.h"
#include "update/Patcher.h"
#include "engine/Log.h"
#include "placeholders/PlatformSdkPlaceholder.h"

namespace client {

// ---- Platform SDK and device services ----

void LocalNotification::CleanNotification() { StartupTrace::Call("LocalNotification.CleanNotification"); }

void LocalNotification::RegisterPermission() { StartupTrace::Call("LocalNotification.RegisterPermission"); }

void LocalNotification::RegisterNotificationMessage(std::string_view title, std::string_view message, int hour,
                                                    int minute, bool repeatDaily) {
  StartupTrace::Call("LocalNotification.RegisterNotificationMessage " + std::string(title) + ": " + std::string(message) +
                     " at " + std::to_string(hour) + ":" + std::to_string(minute) + (repeatDaily ? " daily" : ""));
}


}  // namespace client
