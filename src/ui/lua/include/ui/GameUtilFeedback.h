// The scripts' functions over single widgets and the screens' small feedback: button states and
// looks, image, text and gradient colours, floating combat text, the UI shake, slider tweens,
// cooldown masks and countdown rings, a panel's controls by id and the camera-relative joystick.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <glm/vec4.hpp>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilFeedback {
 public:
  static std::span<const LuaMethod> Rows();
  // The colour of an "r,g,b" text (0 to 255 each, alpha 1); nothing when a part is missing or is
  // not a number.
  static std::optional<glm::vec4> ParseColourText(std::string_view text);
};

}  // namespace client
