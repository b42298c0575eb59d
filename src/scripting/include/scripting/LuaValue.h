// A host value going to or coming from Lua when its kind is only known at run time: results of
// calls and chunks, arguments of calls by name, the entries of a table walk.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "scripting/HostObject.h"

namespace client {

class LuaFunction;
class LuaTable;

// Colours cross as the Lua "Color" table (r, g, b, a).
struct LuaColor {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const LuaColor&) const = default;
};
// Rectangles cross as the Lua "Rect" table (x, y, width, height).
struct LuaRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const LuaRect&) const = default;
};
struct LuaRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
  bool operator==(const LuaRay&) const = default;
};
struct LuaBounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  bool operator==(const LuaBounds&) const = default;
};
// Raw bytes that cross as a Lua string without any text decoding.
struct LuaStringBuffer {
  std::string buffer;
  bool operator==(const LuaStringBuffer&) const = default;
};

using LuaFunctionPtr = std::shared_ptr<LuaFunction>;
using LuaTablePtr = std::shared_ptr<LuaTable>;

using LuaValue = std::variant<std::monostate, bool, double, std::string, glm::vec3, glm::vec2,
                              glm::vec4, glm::quat, LuaColor, LuaRect, LuaRay, LuaBounds,
                              LuaStringBuffer, LuaFunctionPtr, LuaTablePtr, HostObject>;
using LuaValues = std::vector<LuaValue>;

inline bool IsNil(const LuaValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace client
