// The component of the "AndroidBridge" scene object: the Java side of the SDK answers by sending
// it engine messages, which it hands to the shared SDK object on the main thread.
#pragma once

#include <string_view>

#include "engine/Component.h"

namespace client {

class AndroidBridge : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "AndroidBridge";

  bool TicksEachFrame() const override { return false; }
  // A script error raised by a handler the SDK calls is logged here, so a bad callback costs
  // its own message and nothing of the frame.
  void OnMessage(std::string_view method, std::string_view text) override;

  void PlatformSDKLoginCallBack(std::string_view text);
  void PlatformSDKLogoutCallBack(std::string_view text);
  void PlatformSDKExitCallBack(std::string_view text);
  // The purchase result goes the way of the exit message: no platform here reports purchases.
  void PlatformSDKPayCallBack(std::string_view text);
};

}  // namespace client
