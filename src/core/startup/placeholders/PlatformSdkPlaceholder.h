// Placeholder of the device services and the video player until their subsystems land: the
// desktop build's answers (there is no video player, so a video ends as soon as it is asked for).
// Each call is recorded in the start-up trace under its name. The SDK facade and its message
// bridge are the session layer's own.
#pragma once

#include <functional>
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

enum class VideoSizeMode { CG };

// The video player: with no player on the desktop a request ends at once (its end action runs
// inside PlayVideo).
class IVideoManager {
 public:
  virtual ~IVideoManager() = default;
  virtual void Init() = 0;
  virtual void PlayVideo(std::string_view path, std::function<void()> onEnd, bool loop, bool stopOnTap,
                         VideoSizeMode mode) = 0;
  virtual void Tick(float dt) = 0;
};

class VideoPlayerManager : public IVideoManager {
 public:
  static VideoPlayerManager& Instance();
  void Init() override;
  void PlayVideo(std::string_view path, std::function<void()> onEnd, bool loop, bool stopOnTap,
                 VideoSizeMode mode) override;
  void Tick(float dt) override;
};

}  // namespace client
