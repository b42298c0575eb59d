// The scripts' functions that place panels on the UI root canvas: conversions between the world,
// the screen and the root canvas, tips and panels placed beside the widget they belong to inside
// the safe area, layout measures and sizes, outlines and text alignment, and a rectangle dump.
#pragma once

#include <span>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilPlacement {
 public:
  static std::span<const LuaMethod> Rows();

  // The point (in root-canvas space) where a placed panel's pivot goes, from the anchor's
  // rectangle `anchor`, the safe rectangle `safe`, the panel's own rectangle `panel` and pivot.
  static glm::vec2 TipsPivotPoint(const engine::ui::Rect& anchor, const engine::ui::Rect& safe, const engine::ui::Rect& panel,
                                  glm::vec2 pivot);
  static glm::vec2 ApproachPivotPoint(const engine::ui::Rect& anchor, const engine::ui::Rect& safe,
                                      const engine::ui::Rect& panel, glm::vec2 pivot);
  static glm::vec2 GiftItemPivotPoint(const engine::ui::Rect& anchor, const engine::ui::Rect& safe,
                                      const engine::ui::Rect& panel, glm::vec2 pivot);
};

}  // namespace client
