/*
 * Translates between small integer ids and bound host classes, using a fixed list of names whose
 * positions are the ids. Register resolves the names into a shared slot array, which the two
 * lookups then read in opposite directions. Until it has run, the slots are null, so lookups yield
 * null or -1.
 */
#include "scripting/WrapClassID.h"

#include "scripting/BoundClasses.h"

namespace client {
namespace {

std::array<const HostClass*, WrapClassID::kSlotCount>& Slots() {
  static std::array<const HostClass*, WrapClassID::kSlotCount> slots{};
  return slots;
}

}  // namespace

// Position is the id: Component is 0 and RectTransform is 10. Inserting or reordering names shifts
// the ids after that point, for scripts that hold the numbers too.
const std::array<std::string_view, 60>& WrapClassID::ClassNames() {
  static const std::array<std::string_view, 60> names = {
      "Component",          "Behaviour",          "ScriptComponent",  "UIBehaviour",
      "Selectable",         "SystemInfo",         "AnimationClip",    "Time",
      "Resources",          "Light",              "RectTransform",    "Canvas",
      "Button",             "GraphicRaycaster",   "Text",             "Slider",
      "Image",              "InputField",         "Toggle",           "Scrollbar",
      "TweenAnimation",     "TweenGroupPlayer",   "CGameSession",     "CFxOne",
      "CMotor",             "CLinearMotor",       "CTargetMotor",     "CBallCurvMotor",
      "CParabolicMotor",    "CMutantBezierMotor", "CHUDFollowTarget", "GameObjectPool",
      "AnimationUnit",      "CombatStateChangeBehaviour", "NpcStandBehaviour", "HorseStandBehaviour",
      "CFxFollowTarget",    "CGhostEffectMan",    "UIEventListener",  "GBase",
      "GNewUIBase",         "GNewGridBase",       "GNewListBase",     "GNewList",
      "GNewListLoop",       "GBlood",             "GText",            "UITemplate",
      "GNewTableBase",      "GNewTabList",        "GNewLayoutTable",  "GButton",
      "GScaleScroll",       "GUIScene",           "GNewIOSToggle",    "GDragablePageView",
      "Animation",          "GImageModel",        "Camera",           "GWebView",
  };
  return names;
}

void WrapClassID::Register() {
  auto& slots = Slots();
  // Clears results of an earlier call, including slots beyond the name list.
  slots.fill(nullptr);
  const auto& names = ClassNames();
  for (std::size_t id = 0; id < names.size(); ++id) {
    slots[id] = BoundClasses::Find(names[id]);
  }
}

const HostClass* WrapClassID::GetClassType(int id) {
  if (id < 0 || id >= kSlotCount) {
    return nullptr;
  }
  return Slots()[static_cast<std::size_t>(id)];
}

// Compares addresses, not names, so the argument must be the registered object itself, not a copy.
// The lowest matching id wins.
int WrapClassID::GetClassId(const HostClass& type) {
  const auto& slots = Slots();
  for (std::size_t id = 0; id < slots.size(); ++id) {
    if (slots[id] == &type) {
      return static_cast<int>(id);
    }
  }
  return -1;
}

}  // namespace client
