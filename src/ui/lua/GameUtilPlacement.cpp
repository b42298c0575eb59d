/*
 * Lets Lua scripts convert positions between world, screen and canvas, place panels beside an
 * anchor, and handle layout, outline and text settings. Placement works in the root canvas's local
 * space: Place gets the anchor's rectangle there, lets one of three pivot functions choose a spot,
 * and turns that spot back into a world position. The pivot functions are plain arithmetic on
 * rectangles and do not touch the scene. Handlers bound with one result push a value on every
 * path, with nil or 0 for failure, because the row promises one. Rows hands out the table that
 * binds handlers to their script names.
 */
#include "ui/GameUtilPlacement.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/FormatArg.h"
#include "core/NiloDebuger.h"
#include "core/NiloText.h"
#include "core/scene/GameObjectUtil.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "luadll/LuaDLL.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaStack.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "ui/GNewUITools.h"

namespace client {
namespace {

namespace ui = engine::ui;

// The bridge's names of the classes some messages name.
std::string_view RectClassName() { return BoundClasses::Get("RectTransform").luaName; }
std::string_view ObjectClassName() { return BoundClasses::Get("Object").luaName; }

// Null both for a null object and for one whose transform is not a RectTransform, so callers need
// a single test.
ui::RectTransform* RectOf(engine::SceneObject* object) {
  return object != nullptr ? dynamic_cast<ui::RectTransform*>(&object->GetTransform()) : nullptr;
}

// dynamic_cast passes a null through, so an unset root canvas and one without a rectangle both
// come back as null.
ui::RectTransform* RootCanvasRect() { return dynamic_cast<ui::RectTransform*>(Main::UIRootCanvas.Get()); }

// The camera the root canvas is drawn with; null for an overlay canvas, whose world is the screen.
const engine::Camera* RootCanvasCamera(const engine::Transform& root) {
  const auto* canvas = root.GetSceneObject().GetComponent<ui::Canvas>();
  // A root without a Canvas component is treated like an overlay canvas.
  if (canvas == nullptr || canvas->GetRenderMode() == ui::RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas->WorldCamera();
}

// ---- Conversions ----

void GetMainCameraPosition(lua_State* L, const ModuleCall& call) {
  const engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  // The argument is a world position, and the result is where the main 3D camera sees it on the
  // screen. Only x and y are pushed; the depth in z is dropped.
  const glm::vec3 screen = camera->WorldToScreenPoint(call.Vector(1));
  LuaScriptMgr::Push(L, glm::vec2(screen.x, screen.y));
}

void GetScreenPosToTargetPos(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* target = call.Object(1);
  const ui::RectTransform* root = RootCanvasRect();
  const ui::RectTransform* rect = RectOf(target);
  glm::vec2 local{0.0f};
  bool inside = false;
  if (root != nullptr && rect != nullptr) {
    engine::Input& input = target->GetEngine().GetInput();
    // The first touch wins over the mouse, so the same script call serves touch screens and
    // desktops.
    const glm::vec2 pointer = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    // The conversion needs the camera the canvas is drawn with, and null for an overlay canvas. If
    // it fails, inside stays false and the script gets nil, just as for a pointer outside the
    // rectangle.
    if (ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, pointer, RootCanvasCamera(*root), local)) {
      const glm::vec2 half = rect->GetRect().Size() * 0.5f;
      inside = local.x >= -half.x && local.x <= half.x && local.y >= -half.y && local.y <= half.y;
    }
  }
  // This is the one place that pushes a result, so a missing root, a missing rectangle and a miss
  // all end in exactly one value.
  if (inside) {
    LuaScriptMgr::Push(L, local);
  } else {
    LuaDLL::lua_pushnil(L);
  }
}

void WorldPositionToCanvas(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("WorldPositionToCanvas:: obj = null");
    LuaDLL::lua_pushnil(L);
    return;
  }
  const engine::Transform* root = GameObjectUtil::GetUIRootTranform();
  if (root == nullptr) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  // The result is a three-part position in the root's local space, with z kept. A null object is
  // warned about above, but a missing root gives nil without a message.
  LuaScriptMgr::Push(L, root->InverseTransformPoint(object->GetTransform().Position()));
}

// The handler below needs this name for its error message before its own row can be declared, as
// the row needs the handler's address. This entry therefore has no handler and only supplies the
// name; kGetRootCanvasPosAndSizeRow is the one that gets bound.
constexpr ModuleFunction kGetRootCanvasPosAndSize{"GetUIRootPosAndSize, ", {"o"}, "n", 1, nullptr};

void GetRootCanvasPosAndSize(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  const ui::RectTransform* root = RootCanvasRect();
  if (object == nullptr || root == nullptr) {
    ModuleBinder::LogParamError(kGameUtilModule, kGetRootCanvasPosAndSize.name, call.Count());
    LuaDLL::lua_pushnil(L);
    return;
  }
  const glm::vec3 local = root->InverseTransformPoint(object->GetTransform().Position());
  const ui::Rect size = root->GetRect();
  // Two pairs are packed in one vector: x and y hold the object's position in the root's local
  // space, z and w the root's width and height. On a 1280 by 720 root, an object at local (100,
  // 50) gives (100, 50, 1280, 720).
  LuaScriptMgr::Push(L, glm::vec4(local.x, local.y, size.width, size.height));
}

// ---- Placement beside an anchor ----

using PivotPoint = glm::vec2 (*)(const ui::Rect&, const ui::Rect&, const ui::Rect&, glm::vec2);

// Shared body of the three placement handlers, which differ only in the pivot function and the
// name used in the error. A null anchor, panel or root ends the call silently; a panel without a
// rectangle is logged.
void Place(const ModuleCall& call, const char* function, PivotPoint point) {
  engine::SceneObject* anchor = call.Object(1);
  engine::SceneObject* panel = call.Object(2);
  ui::RectTransform* root = RootCanvasRect();
  if (anchor == nullptr || panel == nullptr || root == nullptr) return;
  const ui::RectTransform* rect = RectOf(panel);
  if (rect == nullptr) {
    NiloDebuger::LogError(std::string(function) + ": the placed " + std::string(ObjectClassName()) + " " + panel->Name() +
                          " has no " + std::string(RectClassName()));
    return;
  }
  const ui::Rect a = GNewUITools::GetRelativeRect(root, RectOf(anchor));
  // The pivot functions use only the width and height of the panel's rectangle, along with its
  // pivot. No layout rebuild is forced here, so a panel whose content has just changed should be
  // laid out before it is placed.
  const glm::vec2 p = point(a, GNewUITools::GetRootCanvasSafeRect(), rect->GetRect(), rect->Pivot());
  // The chosen point is where the panel's pivot goes, not a corner, which is why the pivot
  // functions add the pivot's share of the size.
  panel->GetTransform().SetPosition(root->TransformPoint({p.x, p.y, 0.0f}));
}

void SetTipsPosition(lua_State*, const ModuleCall& call) { Place(call, "SetTipsPosition", &GameUtilPlacement::TipsPivotPoint); }
void SetApproachPanelPosition(lua_State*, const ModuleCall& call) {
  Place(call, "SetApproachPanelPosition", &GameUtilPlacement::ApproachPivotPoint);
}
void SetGiftItemPosition(lua_State*, const ModuleCall& call) {
  Place(call, "SetGiftItemPosition", &GameUtilPlacement::GiftItemPivotPoint);
}

void AlignUiElementWithOther(lua_State*, const ModuleCall& call) {
  engine::SceneObject* with = call.Object(1);
  engine::SceneObject* target = call.Object(2);
  if (with == nullptr) {
    NiloDebuger::LogWarning("AlignUiElementWithOther:: aligneWithObj = null");
    return;
  }
  if (target == nullptr) {
    NiloDebuger::LogWarning("AlignUiElementWithOther:: targetObj = null");
    return;
  }
  // The world position is matched first, and the offset is then added in the target's anchored
  // units. The other way round, this line would overwrite the offset. Offsets are read as
  // integers.
  target->GetTransform().SetPosition(with->GetTransform().Position());
  // A target without a rectangle has no anchored position to shift; it keeps the aligned spot.
  if (ui::RectTransform* rect = RectOf(target)) {
    rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(static_cast<float>(call.Int(3)), static_cast<float>(call.Int(4))));
  }
}

// ---- Layout ----

constexpr float kTipLayoutMaxHeight = 580.0f;

void GetTipLayoutHeight(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("GetTipLayoutHeight -> the SceneObject is null.");
    LuaDLL::lua_pushnumber(L, 0);
    return;
  }
  ui::RectTransform* rect = RectOf(object);
  if (rect == nullptr) {
    NiloDebuger::LogError("GetTipLayoutHeight -> the SceneObject " + std::string(RectClassName()) + " is null.");
    LuaDLL::lua_pushnumber(L, 0);
    return;
  }
  // The layout is rebuilt at once so that the preferred size reflects text or children changed
  // just before this call.
  ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  // Axis 1 is the vertical one. The cap turns a preferred height of 700 into 580 and leaves 300 as
  // it is.
  LuaDLL::lua_pushnumber(L, std::min(ui::LayoutUtility::GetPreferredSize(*rect, 1), kTipLayoutMaxHeight));
}

// Takes a RectTransform or Text component, not a SceneObject, and checks the argument itself
// because its row accepts anything. Nil gives 0 quietly; a wrong count or another type gives 0
// with an error.
void GetPreferredHeight(lua_State* L, const ModuleCall& call) {
  const auto refuse = [L] {
    NiloDebuger::LogError("GetPreferredHeight: param 1 must be " + std::string(RectClassName()));
    LuaDLL::lua_pushnumber(L, 0);
  };
  if (call.Count() != 1) return refuse();
  if (LuaDLL::lua_isnil(L, 1)) {
    LuaDLL::lua_pushnumber(L, 0);
    return;
  }
  const HostObject object = LuaScriptMgr::GetLuaObject(L, 1);
  if (object.pointer == nullptr || object.type == nullptr) return refuse();
  // The bound type has to be checked before As is used, so that the pointer is only read as a
  // class it belongs to.
  if (object.type->IsClassOf(&BoundClasses::Get("RectTransform"))) {
    auto* rect = object.As<ui::RectTransform>();
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    LuaDLL::lua_pushnumber(L, ui::LayoutUtility::GetPreferredSize(*rect, 1));
    return;
  }
  if (object.type->IsClassOf(&BoundClasses::Get("Text"))) {
    // A Text is asked for its height directly, without the layout rebuild used for a
    // RectTransform.
    LuaDLL::lua_pushnumber(L, object.As<ui::Text>()->PreferredHeight());
    return;
  }
  refuse();
}

void SetLayoutElementPreferredSize(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  auto* layout = object != nullptr ? object->GetComponent<ui::LayoutElement>() : nullptr;
  if (layout == nullptr) return;
  const float width = call.Float(2), height = call.Float(3);
  // Zero or a negative number means leave this axis alone: (obj, 0, 40) sets the preferred height
  // to 40 and keeps the width.
  if (width > 0.0f) layout->SetPreferredWidth(width);
  if (height > 0.0f) layout->SetPreferredHeight(height);
}

void SetIgnoreLayout(lua_State* L, const ModuleCall& call) {
  // The count and both types are tested before the object is fetched, so bad arguments and a null
  // object share the one error below. Nil is not userdata and is refused too.
  engine::SceneObject* object = call.Count() == 2 && LuaDLL::lua_isuserdata(L, 1) && LuaDLL::lua_type(L, 2) == LUA_TBOOLEAN
                                    ? call.Object(1)
                                    : nullptr;
  if (object == nullptr) {
    NiloDebuger::LogError("SetIgnoreLayout: Input Params have correct !");
    return;
  }
  // An object without a LayoutElement gets one, unlike in SetLayoutElementPreferredSize, which
  // passes over it.
  GNewUITools::GetOrAddComponent<ui::LayoutElement>(*object).SetIgnoreLayout(call.Bool(2));
}

// ---- Outline and text alignment ----

// "#" followed by RGB, RGBA, RRGGBB or RRGGBBAA hex digits.
std::optional<glm::vec4> ParseHtmlColour(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // All characters are checked up front, so the -1 for a bad digit cannot enter the sums below.
  for (const char c : text) {
    if (digit(c) < 0) return std::nullopt;
  }
  // Alpha starts at 1, so the forms without an alpha part give an opaque colour.
  glm::vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
  if (text.size() == 3 || text.size() == 4) {
    // Multiplying by 17 doubles the digit, as the short form means: F is 15 * 17 = 255 and 8 is 8
    // * 17 = 136, the same as 88 in the long form.
    for (std::size_t i = 0; i < text.size(); ++i) colour[static_cast<int>(i)] = static_cast<float>(digit(text[i]) * 17) / 255.0f;
    return colour;
  }
  if (text.size() == 6 || text.size() == 8) {
    // Two digits make one channel: FF8000 gives 255, 128 and 0, or about (1, 0.502, 0) with alpha
    // 1.
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
      colour[static_cast<int>(i)] = static_cast<float>(digit(text[2 * i]) * 16 + digit(text[2 * i + 1])) / 255.0f;
    }
    return colour;
  }
  // Any other length is refused, including a lone "#".
  return std::nullopt;
}

// The script passes the digits without "#", which is added before parsing. A text that already has
// one becomes "##..." and is refused, as the second "#" is no hex digit.
void SetOutlineColor(lua_State*, const ModuleCall& call) {
  const std::string text = call.String(1);
  engine::SceneObject* object = call.Object(2);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetOutlineColor: param 2 must be " + std::string(ObjectClassName()));
    return;
  }
  auto* outline = object->GetComponent<ui::Outline>();
  if (outline == nullptr) {
    NiloDebuger::LogWarning("SetOutlineColor: SceneObject does't hava Outline");
    return;
  }
  // A text that is no colour would paint the outline with whatever the parse left behind.
  const std::optional<glm::vec4> colour = ParseHtmlColour("#" + text);
  if (!colour) {
    NiloDebuger::LogError("SetOutlineColor: \"" + text + "\" is not a colour");
    return;
  }
  outline->SetEffectColor(*colour);
}

void SetActiveOutline(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetActiveOutline: param 2 must be " + std::string(ObjectClassName()));
    return;
  }
  auto* outline = object->GetComponent<ui::Outline>();
  if (outline == nullptr) {
    NiloDebuger::LogWarning("SetActiveOutline: SceneObject does't hava Outline");
    return;
  }
  // This switches the Outline component, not the object, so the graphic itself stays visible.
  outline->SetEnabled(call.Bool(2));
}

void SetTextAlignment(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetAlignmentType: param 1 must be SceneObject");
    return;
  }
  const int alignment = call.Int(2);
  auto* text = object->GetComponent<ui::Text>();
  // Only 0 to 8 are cast to a TextAnchor. Other numbers, and an object without a Text, are ignored
  // without a message.
  if (text == nullptr || alignment < 0 || alignment > 8) return;
  text->SetAlignment(static_cast<ui::TextAnchor>(alignment));
}

// ---- Debugging ----

std::string RectText(const ui::Rect& r) {
  char buffer[128];
  // snprintf cuts the text to fit the buffer and ends it with a zero, so extreme values shorten
  // the line instead of overrunning it.
  std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(r.x),
                static_cast<double>(r.y), static_cast<double>(r.width), static_cast<double>(r.height));
  return buffer;
}

void DebugLogUIRT(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TSTRING) {
    NiloDebuger::LogError("DebugLogUIRT: Input Params have correct !");
    return;
  }
  engine::Transform* root = Main::PanelRoot.Get();
  if (root == nullptr) return;
  const std::string path = call.String(1);
  // An empty path logs the panel root itself; otherwise the path is looked up from that root. A
  // path that finds nothing, or a widget without a rectangle, logs nothing.
  engine::Transform* widget = path.empty() ? root : root->Find(path);
  const auto* rect = dynamic_cast<const ui::RectTransform*>(widget);
  if (rect == nullptr) return;
  NiloDebuger::LogWarning(NiloText::Format("{0}: {1},[{2},{3},{4},{5}],{6}, {7}", rect->GetSceneObject().Name(),
                                           rect->LocalPosition(), rect->AnchorMax(), rect->AnchorMin(), rect->OffsetMax(),
                                           rect->OffsetMin(), rect->Pivot(), RectText(rect->GetRect())));
}

// Three of the functions have always named another in their parameter error; the scripts call
// them by their own names.
constexpr ModuleFunction kGetMainCameraPosition{"GetMainCameraPostion", {"v"}, "n", 1, &GetMainCameraPosition};
constexpr ModuleFunction kGetScreenPosToTargetPos{"GetScreenPosToTargetPos", {"o"}, "n", 1, &GetScreenPosToTargetPos};
constexpr ModuleFunction kSetTipsPosition{"SetTipsPosition", {"oo"}, "", 0, &SetTipsPosition};
constexpr ModuleFunction kSetApproachPanelPosition{"SetApproachPanelPosition", {"oo"}, "", 0, &SetApproachPanelPosition};
constexpr ModuleFunction kSetGiftItemPosition{"SetGiftItemPosition", {"oo"}, "", 0, &SetGiftItemPosition};
constexpr ModuleFunction kGetTipLayoutHeight{"GetTipLayoutHeight", {"o"}, "m", 1, &GetTipLayoutHeight};
// The "*" rows leave argument checking to their handlers, which is why those begin by testing the
// count and the Lua types.
constexpr ModuleFunction kGetPreferredHeight{"GetPreferredHeight", {"*"}, "0", 1, &GetPreferredHeight};
constexpr ModuleFunction kAlignUiElementWithOther{"AlignUiElementWithOther", {"ooii"}, "", 0, &AlignUiElementWithOther};
constexpr ModuleFunction kWorldPositionToCanvas{"WorldPositionToCanvas", {"o"}, "n", 1, &WorldPositionToCanvas};
constexpr ModuleFunction kGetRootCanvasPosAndSizeRow{kGetRootCanvasPosAndSize.name, {"o"}, "n", 1, &GetRootCanvasPosAndSize};
constexpr ModuleFunction kSetLayoutElementPreferredSize{"SetLoadDistScale", {"off"}, "", 0, &SetLayoutElementPreferredSize};
constexpr ModuleFunction kSetIgnoreLayout{"SetIgnoreLayout", {"*"}, "", 0, &SetIgnoreLayout};
constexpr ModuleFunction kSetOutlineColor{"SetOutlineColor", {"so"}, "", 0, &SetOutlineColor};
constexpr ModuleFunction kSetActiveOutline{"SetActiveOutline", {"ob"}, "", 0, &SetActiveOutline};
constexpr ModuleFunction kSetTextAlignment{"SetTextAlignment", {"oi"}, "", 0, &SetTextAlignment};
constexpr ModuleFunction kDebugLogUIRT{"DebugLogUIRT", {"*"}, "", 0, &DebugLogUIRT};

// Where the script's name differs from the name in the descriptor, the LuaMethod is written out by
// hand and takes only the function from Row. Renaming a descriptor changes its error text and, for
// the plain rows, the name scripts use.
constexpr LuaMethod kRows[] = {
    LuaMethod{"GetMainCameraPosition", ModuleBinder::Row<kGameUtilModule, kGetMainCameraPosition>().func},
    ModuleBinder::Row<kGameUtilModule, kGetScreenPosToTargetPos>(),
    ModuleBinder::Row<kGameUtilModule, kSetTipsPosition>(),
    ModuleBinder::Row<kGameUtilModule, kSetApproachPanelPosition>(),
    ModuleBinder::Row<kGameUtilModule, kSetGiftItemPosition>(),
    ModuleBinder::Row<kGameUtilModule, kGetTipLayoutHeight>(),
    ModuleBinder::Row<kGameUtilModule, kGetPreferredHeight>(),
    ModuleBinder::Row<kGameUtilModule, kAlignUiElementWithOther>(),
    ModuleBinder::Row<kGameUtilModule, kWorldPositionToCanvas>(),
    LuaMethod{"GetRootCanvasPosAndSize", ModuleBinder::Row<kGameUtilModule, kGetRootCanvasPosAndSizeRow>().func},
    LuaMethod{"SetLayoutElementPreferredSize", ModuleBinder::Row<kGameUtilModule, kSetLayoutElementPreferredSize>().func},
    ModuleBinder::Row<kGameUtilModule, kSetIgnoreLayout>(),
    ModuleBinder::Row<kGameUtilModule, kSetOutlineColor>(),
    ModuleBinder::Row<kGameUtilModule, kSetActiveOutline>(),
    ModuleBinder::Row<kGameUtilModule, kSetTextAlignment>(),
    ModuleBinder::Row<kGameUtilModule, kDebugLogUIRT>(),
};

}  // namespace

// Prefers the left of the anchor and takes the right when the left has no room. With anchor a =
// (100, 0, 80, 40), safe area s = (-640, -360, 1280, 720), tip 300 by 200 and pivot (0.5, 0.5),
// the room on the left is 740, so x = -200. The height up to the anchor's top is 400, so y = 40,
// and the result is (-50, -60).
glm::vec2 GameUtilPlacement::TipsPivotPoint(const ui::Rect& a, const ui::Rect& s, const ui::Rect& t, const glm::vec2 p) {
  const float x = a.x - s.x > t.width ? a.x - t.width : a.x + a.width;
  float y = 0.0f;
  // If the tip fits between the safe area's bottom and the anchor's top, the top edges line up and
  // it hangs down. Failing that, if it fits above the anchor's bottom, the bottom edges line up.
  // An exact fit does not count as room.
  if (a.y + a.height - s.y > t.height) {
    y = a.y + a.height;
  } else if (s.y + s.height - a.y > t.height) {
    y = a.y + t.height;
  } else {
    y = (s.y + s.height) * 0.5f + 110.0f;
  }
  // y is the tip's top edge.
  return {x + t.width * p.x, y + t.height * (p.y - 1.0f)};
}

namespace {
// The reverse of the tips' preference: right first, left otherwise. For a panel 300 wide and a
// safe area ending at 640, an anchor from 100 to 180 leaves 460, so the left edge goes to 180. An
// anchor from 400 to 480 leaves only 160, so it goes to 400 - 300 = 100.
float RoomRightOrLeft(const ui::Rect& a, const ui::Rect& s, const ui::Rect& t) {
  return s.x + s.width - (a.x + a.width) > t.width ? a.x + a.width : a.x - t.width;
}
}  // namespace

glm::vec2 GameUtilPlacement::ApproachPivotPoint(const ui::Rect& a, const ui::Rect& s, const ui::Rect& t, const glm::vec2 p) {
  const float x = RoomRightOrLeft(a, s, t);
  const float aTop = a.y + a.height, sTop = s.y + s.height;
  float y = 0.0f;
  // With a safe area top of 360, a panel 200 high and an anchor from 0 to 40, there is room for
  // 320 above. The anchor is lower than the panel, so y = 0 + 200; with a top-left pivot (0, 1)
  // the panel's bottom then meets the anchor's bottom. An anchor at least as high as the panel
  // lines up the tops instead.
  if (sTop - aTop >= t.height) {
    y = a.height >= t.height ? aTop : a.y + t.height;
  } else {
    // Reached when the space above the anchor is too small. An anchor from 250 to 290 leaves 360 -
    // 250 = 110, less than 200, so y stays at the anchor's bottom, 250.
    y = sTop - a.y > t.height ? a.y + t.height : a.y;
  }
  return {x + t.width * p.x, y + t.height * (1.0f - p.y)};
}

glm::vec2 GameUtilPlacement::GiftItemPivotPoint(const ui::Rect& a, const ui::Rect& s, const ui::Rect& t, const glm::vec2 p) {
  const float x = RoomRightOrLeft(a, s, t);
  // The height takes no account of the safe area, which matters only for the choice of side. With
  // the pivot at the top, the panel's top edge meets the anchor's top edge.
  const float y = a.y + a.height;
  return {x + t.width * p.x, y + t.height * (1.0f - p.y)};
}

std::span<const LuaMethod> GameUtilPlacement::Rows() { return kRows; }

}  // namespace client
