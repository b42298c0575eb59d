// Placeholder of the platform SDK facade and the device services until their subsystem lands: the
// desktop build's answers (the SDK initialises at once, permissions are granted at once, there is
// no video player, so a video ends as soon as it is asked for). Each call is recorded in the
// start-up trace under its name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace client {

class PVPlatformBase {
 public:
  using InitCallback = std::function<void(int state, int code)>;
  static PVPlatformBase& ShareInstance();
  // The desktop SDK answers inside the call; with the settings' `sdkAnswersInsideInit` off, only
  // AnswerInit answers.
  void InitSDK(InitCallback callback);
  void AnswerInit(int code);
  bool IsInited() const { return inited_; }
  std::string GetErrStr(int code) const { return "platform SDK error " + std::to_string(code); }
  std::string PlatformTypeName() const { return "Desktop"; }
  void SetBreakPoint(int point);
  void InitPurchaseVerifyUrl(std::string_view url);
  void SetPostType(std::string_view type);
  void ProcessPurchaseCache();
  const std::string& PurchaseVerifyUrl() const { return purchaseVerifyUrl_; }
  const std::string& PostType() const { return postType_; }
  // Forgets the pending callback and the answers (between tests).
  void Reset();

 private:
  InitCallback pending_;
  bool inited_ = false;
  std::string purchaseVerifyUrl_;
  std::string postType_;
};

class PlatformControl {
 public:
  static void MirabAndroidPermissionManage(const std::function<void()>& done);
  static void OnApplicationStateChange(bool paused);
};

class OSUtility {
 public:
  static void SetAudioAmbient();
  static std::string GetEmulatorName() { return ""; }
  static void SetDesignContentScale(int width, int height);
  static void ShowAlertView(std::string_view title, std::string_view content);
};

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

// Receives the messages of the device layer; nothing sends any on the desktop.
class AndroidBridge : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
};

}  // namespace client
