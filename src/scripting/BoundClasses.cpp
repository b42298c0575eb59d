/*
 * Holds the fixed list of classes that Lua bindings name and turns it into linked descriptors.
 * Constant rows give each class a Lua path, a qualified name and a base by name; the first lookup
 * builds one vector of HostClass from them, in row order, and later calls share it. Descriptors
 * are handed out by pointer or reference, and LuaPath recognises them by address, so the vector
 * must not change once it is built. Lookups go by the last part of the Lua path.
 */
#include "scripting/BoundClasses.h"

#include <cstdlib>
#include <vector>

namespace client {
namespace {

struct ClassRow {
  // May carry a prefix, as in EntityComponent.AnimationUnit. Lookups use only the part after the
  // last dot, so that part must be unique among the rows, or the later row can't be found.
  std::string_view luaPath;
  std::string_view qualifiedName;
  // Compared with the last part of the other rows' paths, so it is written without a prefix.
  std::string_view base;  // Lua name of the base class; empty for none
};

// One row per bound class: the engine's classes under the engine's names, the tween package's
// component, and the client's own classes.
constexpr ClassRow kRows[] = {
    {"Object", "engine.Object", ""},
    {"SceneObject", "engine.SceneObject", "Object"},
    {"Component", "engine.Component", "Object"},
    {"Transform", "engine.Transform", "Component"},
    {"Behaviour", "engine.Behaviour", "Component"},
    {"ScriptComponent", "engine.ScriptComponent", "Behaviour"},
    {"UIBehaviour", "engine.UIBehaviour", "ScriptComponent"},
    {"Selectable", "engine.Selectable", "UIBehaviour"},
    {"Button", "engine.Button", "Selectable"},
    {"Toggle", "engine.Toggle", "Selectable"},
    {"Slider", "engine.Slider", "Selectable"},
    {"Scrollbar", "engine.Scrollbar", "Selectable"},
    {"InputField", "engine.InputField", "Selectable"},
    {"Image", "engine.Image", "UIBehaviour"},
    {"Text", "engine.Text", "UIBehaviour"},
    {"GraphicRaycaster", "engine.GraphicRaycaster", "UIBehaviour"},
    {"Canvas", "engine.Canvas", "Behaviour"},
    {"RectTransform", "engine.RectTransform", "Transform"},
    {"Camera", "engine.Camera", "Behaviour"},
    {"Light", "engine.Light", "Behaviour"},
    {"Animation", "engine.Animation", "Behaviour"},
    {"AnimationClip", "engine.AnimationClip", "Object"},
    {"PlayMode", "engine.PlayMode", ""},
    {"Application", "engine.Application", ""},
    {"Resources", "engine.Resources", ""},
    {"SystemInfo", "engine.SystemInfo", ""},
    {"Time", "engine.Time", ""},
    {"TweenAnimation", "tween.TweenAnimation", "ScriptComponent"},
    {"CGameSession", "client.CGameSession", ""},
    {"CFxOne", "client.CFxOne", "ScriptComponent"},
    {"CFxFollowTarget", "client.CFxFollowTarget", "ScriptComponent"},
    {"CGhostEffectMan", "client.CGhostEffectMan", ""},
    {"CHUDFollowTarget", "client.CHUDFollowTarget", "UIBehaviour"},
    {"CMotor", "client.CMotor", "ScriptComponent"},
    {"CLinearMotor", "client.CLinearMotor", "CMotor"},
    {"CTargetMotor", "client.CTargetMotor", "CMotor"},
    {"CBallCurvMotor", "client.CBallCurvMotor", "CMotor"},
    {"CParabolicMotor", "client.CParabolicMotor", "CMotor"},
    {"CMutantBezierMotor", "client.CMutantBezierMotor", "CMotor"},
    {"GameObjectPool", "client.GameObjectPool", "ScriptComponent"},
    {"EntityComponent.AnimationUnit", "client.AnimationUnit", "ScriptComponent"},
    {"EntityComponent.CombatStateChangeBehaviour", "client.CombatStateChangeBehaviour", "ScriptComponent"},
    {"EntityComponent.NpcStandBehaviour", "client.NpcStandBehaviour", "ScriptComponent"},
    {"EntityComponent.HorseStandBehaviour", "client.HorseStandBehaviour", "ScriptComponent"},
    {"UIEventListener", "client.UIEventListener", "ScriptComponent"},
    {"UITemplate", "client.UITemplate", "ScriptComponent"},
    {"GBase", "client.GBase", "Behaviour"},
    {"GBlood", "client.GBlood", "GBase"},
    {"GButton", "client.GButton", "Selectable"},
    {"GText", "client.GText", "Text"},
    {"GImageModel", "client.GImageModel", "UIBehaviour"},
    {"GWebView", "client.GWebView", "ScriptComponent"},
    {"GScaleScroll", "client.GScaleScroll", "UIBehaviour"},
    {"GNewUIBase", "client.GNewUIBase", "Behaviour"},
    {"GDragablePageView", "client.GDragablePageView", "GNewUIBase"},
    {"GNewGridBase", "client.GNewGridBase", "GNewUIBase"},
    {"GNewListBase", "client.GNewListBase", "GNewGridBase"},
    {"GNewList", "client.GNewList", "GNewListBase"},
    {"GNewListLoop", "client.GNewListLoop", "GNewListBase"},
    {"GNewTableBase", "client.GNewTableBase", "GNewUIBase"},
    {"GNewTabList", "client.GNewTabList", "GNewTableBase"},
    {"GNewLayoutTable", "client.GNewLayoutTable", "GNewTableBase"},
    {"GNewIOSToggle", "client.GNewIOSToggle", "Selectable"},
    {"GNewUI.GUIScene", "client.GUIScene", "GNewUIBase"},
    {"TweenGroupPlayer", "client.TweenGroupPlayer", ""},
};
constexpr std::size_t kCount = sizeof(kRows) / sizeof(kRows[0]);

// GNewUI.GUIScene gives GUIScene; a path without a dot, such as Button, comes back whole. The
// result is a view into the argument's characters, here string literals that last as long as the
// program.
std::string_view LastPart(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

const std::vector<HostClass>& Table() {
  static const std::vector<HostClass> table = [] {
    // Sized in full before an address is taken: the base pointers set below point into this
    // vector, and a reallocation would leave them dangling.
    std::vector<HostClass> classes(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
      classes[i].luaName = LastPart(kRows[i].luaPath);
      classes[i].qualifiedName = kRows[i].qualifiedName;
    }
    // Bases are resolved by name once every descriptor has its address.
    for (std::size_t i = 0; i < kCount; ++i) {
      // An empty base ends this loop before its first step. For GBlood the scan stops at the row
      // GBase and links to it; a base name that matched no row would go unreported.
      for (std::size_t j = 0; j < kCount && !kRows[i].base.empty(); ++j) {
        if (classes[j].luaName == kRows[i].base) {
          classes[i].base = &classes[j];
          break;
        }
      }
    }
    // Whether the vector is moved or built in place, its elements keep their addresses, so the
    // base pointers stay good.
    return classes;
  }();
  return table;
}

}  // namespace

// Exact, case-sensitive match: AnimationUnit is found, EntityComponent.AnimationUnit is not. Null
// is an ordinary answer, which ComponentWrap::ClassOf takes as the sign to make a descriptor
// itself.
const HostClass* BoundClasses::Find(std::string_view luaName) {
  for (const HostClass& type : Table()) {
    if (type.luaName == luaName) {
      return &type;
    }
  }
  return nullptr;
}

const HostClass& BoundClasses::Get(std::string_view luaName) {
  const HostClass* type = Find(luaName);
  if (type == nullptr) {
    std::abort();  // a binding names a class that the table lacks: a build-time mistake
  }
  return *type;
}

// Relies on the table keeping the order of kRows, so that index i serves both. A copy of a
// descriptor has another address and is not recognised.
std::string_view BoundClasses::LuaPath(const HostClass& type) {
  const std::vector<HostClass>& table = Table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (&table[i] == &type) {
      return kRows[i].luaPath;
    }
  }
  // Reached by descriptors outside the table, such as those ComponentWrap makes for engine types.
  return type.luaName;
}

// The span views the shared table itself, so its elements are the same descriptors that Find and
// Get return.
std::span<const HostClass> BoundClasses::All() { return Table(); }

}  // namespace client
