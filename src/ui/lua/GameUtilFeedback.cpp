/*
 * Implements the feedback calls of the Lua GameUtil module: screen shake, slider tweens, floating
 * text, button and colour changes, cooldowns, rings and the joystick direction. Each function
 * reads its arguments from a ModuleCall, checks the object and the component it needs, and returns
 * early when one is missing, mostly with a log message. The ModuleFunction constants below tie a
 * function to its name, argument patterns and number of results. kRows turns them into Lua
 * methods, and GameUtilFeedback::Rows hands that table to whoever registers the module.
 */
#include "ui/GameUtilFeedback.h"

#include <charconv>
#include <string>

#include <glm/geometric.hpp>

#include "camera/input/Joystick.h"
#include "camera/shake/CameraShaker.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "ui/GButton.h"
#include "ui/GNewBtnExpress.h"
#include "ui/GUILinkHolder.h"
#include "ui/hud/HUDTextMan.h"
#include "ui/widgets/Bars.h"
#include "ui/widgets/CooldownComponent.h"
#include "ui/widgets/TweenComponent.h"

namespace client {
namespace {

namespace ui = engine::ui;

// Copies the channels unscaled, unlike ParseColourText, which divides by 255.
glm::vec4 ToVec(const LuaColor& c) { return {c.r, c.g, c.b, c.a}; }

// Anything that is not a function, such as nil or a missing argument, becomes a null callback, so
// call.Function is reached only when a function is really there.
LuaFunctionPtr OptFunction(lua_State* L, const ModuleCall& call, int pos) {
  return LuaDLL::lua_isfunction(L, pos) ? call.Function(pos) : nullptr;
}

// Returns the object's tween component and adds one if it has none, so the only null result is for
// a null object. The function name is passed in so that the log names the call the script made.
// DoKillSlider comes through here too and may therefore add a component.
TweenComponent* SliderTweens(engine::SceneObject* object, const char* function) {
  if (object == nullptr) {
    NiloDebuger::LogError(std::string("GameUtil :: ") + function + " -> the SceneObject is null.");
    return nullptr;
  }
  auto* tweens = object->GetComponent<TweenComponent>();
  return tweens != nullptr ? tweens : &object->AddComponent<TweenComponent>();
}

// ---- Shake, sliders, floating text ----

void ShakeUIScreen(lua_State*, const ModuleCall& call) {
  // The shaker must sit on the panel root object itself; children are not searched. A missing root
  // and a missing shaker end in the same warning.
  engine::Transform* root = Main::PanelRoot.Get();
  auto* shaker = root != nullptr ? root->GetSceneObject().GetComponent<Jolter::CameraShaker>() : nullptr;
  if (shaker == nullptr) {
    NiloDebuger::LogWarning("error in ShakeUIScreen CameraShaker not found!");
    return;
  }
  shaker->ShakeOnce(call.Float(1), call.Float(2), call.Float(3), call.Float(4), call.Float(5), "ui");
}

void DoSlider(lua_State* L, const ModuleCall& call) {
  if (TweenComponent* t = SliderTweens(call.Object(1), "DoSlider")) {
    t->DoSlider(call.Float(2), call.Float(3), call.Int(4), OptFunction(L, call, 5));
  }
}

void DoKillSlider(lua_State*, const ModuleCall& call) {
  if (TweenComponent* t = SliderTweens(call.Object(1), "DoKillSlider")) t->DoKillSlider();
}

void ShowHUDText(lua_State*, const ModuleCall& call) {
  // A missing text becomes an empty one, so both take the same error path below.
  const std::string text = call.OptString(1).value_or(std::string());
  if (text.empty()) {
    NiloDebuger::LogError("ShowHUDText: param 1 cannot be null or empty");
    return;
  }
  engine::SceneObject* target = call.Object(2);
  if (target == nullptr) {
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError("ShowHUDText: param 2 must be SceneObject");
    return;
  }
  HUDTextMan* man = HUDTextMan::Instance();
  // Without a manager the text is dropped without a log message.
  if (man == nullptr) return;
  // Places the text half the model height above the object's position. With the object at y = 2
  // and a height of 1.8, the text appears at y = 2.9.
  const glm::vec3 at = target->GetTransform().Position() +
                       glm::vec3(0.0f, CEngineUtil::GetModelHeight(target, true) * 0.5f, 0.0f);
  man->ShowText(text, at, call.Int(3));
}

void ClearHUDTextFontCache(lua_State*, const ModuleCall&) {
  // Nothing is cached before a manager exists, so none is made for this.
  if (HUDTextMan::HasInstance()) HUDTextMan::Instance()->Clear();
}

// ---- Buttons and colours ----

void SetButtonInteractable(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError("SetButtonInteractable: param 1 must be SceneObject");
    return;
  }
  const bool enabled = call.Bool(2);
  // Two independent checks: an object carrying both a GButton and a Toggle has both switched.
  // EnableButton below handles only one component.
  if (auto* button = object->GetComponent<GButton>()) button->SetInteractable(enabled);
  if (auto* toggle = object->GetComponent<ui::Toggle>()) toggle->SetInteractable(enabled);
}

void EnableButton(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  // A null object is ignored quietly here, while SetButtonInteractable logs it.
  if (object == nullptr) return;
  const bool enabled = call.Bool(2);
  // GButton takes precedence, and a plain Button is looked for only when there is none. The
  // interactable state is set before the transition call, so that call already sees the new state.
  if (auto* button = object->GetComponent<GButton>()) {
    button->SetInteractable(enabled);
    button->TransToSelectedWithoutCall();
  } else if (auto* plain = object->GetComponent<ui::Button>()) {
    plain->SetInteractable(enabled);
  }
}

void SetImageColor(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("SetImageColor: param 1 can not be null");
    return;
  }
  auto* image = object->GetComponent<ui::Image>();
  if (image == nullptr) {
    NiloDebuger::LogError("SetImageColor: param 1 has no Image Component");
    return;
  }
  // Overload 0 is the first pattern of kSetImageColor, "oc", where argument 2 is a colour value.
  // The other pattern, "os", passes it as text. Swapping the patterns would send each form down
  // the wrong branch.
  if (call.Overload() == 0) {
    image->SetColor(ToVec(call.Colour(2)));
    return;
  }
  const std::string text = call.String(2);
  const std::optional<glm::vec4> colour = GameUtilFeedback::ParseColourText(text);
  // Text that cannot be read leaves the image's colour as it was.
  if (!colour) {
    NiloDebuger::LogError("SetImageColor: param 2 is not a colour of three numbers r,g,b: " + text);
    return;
  }
  image->SetColor(*colour);
}

void SetTextColor(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  // A null object and an object without a Text end in the same null pointer, hence the single
  // message.
  auto* text = object != nullptr ? object->GetComponent<ui::Text>() : nullptr;
  if (text == nullptr) {
    NiloDebuger::LogError("SetTextColor: param 1 must be Text");
    return;
  }
  text->SetColor(ToVec(call.Colour(2)));
}

void ChangeGradientBtmColor(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("GameUtil :: ChangeGradientBtmColor -> the SceneObject is null.");
    return;
  }
  auto* gradient = object->GetComponent<GGradient>();
  if (gradient == nullptr) {
    NiloDebuger::LogError("GameUtil :: ChangeGradientBtmColor -> havn't GGradient component");
    return;
  }
  gradient->ChangeBottomColor(ToVec(call.Colour(2)));
}

void SetBtnExpress(lua_State* L, const ModuleCall& call) {
  // The row checks the count only: the object and its look come before the types.
  engine::SceneObject* object = LuaDLL::lua_isuserdata(L, 1) || LuaDLL::lua_isnil(L, 1) ? call.Object(1) : nullptr;
  if (object == nullptr) {
    NiloDebuger::LogError("GameUtil :: SetBtnExpress -> the SceneObject is null.");
    return;
  }
  auto* express = object->GetComponent<GNewBtnExpress>();
  if (express == nullptr) {
    NiloDebuger::LogError("GameUtil :: SetBtnExpress -> the GNewBtnExpress component is null");
    return;
  }
  // The second argument's type is checked by hand, after the object and component, so a call with
  // several mistakes reports the object first.
  if (!LuaDLL::lua_isboolean(L, 2)) {
    ModuleBinder::LogParamError(kGameUtilModule, "SetBtnExpress", 2);
    return;
  }
  // The flag is inverted: true from the script arrives as OnValueChanged(false).
  express->OnValueChanged(!call.Bool(2));
}

// ---- Panels, cooldowns, rings ----

void GetPanelUIObjectByID(lua_State* L, const ModuleCall& call) {
  // Every path pushes exactly one value, the control or nil, which matches the result count of 1
  // in kGetPanelUIObjectByID. A new early return must push nil as well.
  engine::SceneObject* panel = call.Object(1);
  if (panel == nullptr) {
    NiloDebuger::LogWarning("GetPanelUIObjectByID: param 1 must be SceneObject");
    LuaDLL::lua_pushnil(L);
    return;
  }
  auto* holder = panel->GetComponent<GUILinkHolder>();
  if (holder == nullptr) {
    NiloDebuger::LogWarning("GetPanelUIObjectByID's param 1 must have component GUILinkHolder");
    LuaDLL::lua_pushnil(L);
    return;
  }
  if (engine::SceneObject* control = holder->GetUIObject(call.Int(2))) {
    LuaStack<engine::SceneObject*>::Push(L, control);
  } else {
    LuaDLL::lua_pushnil(L);
  }
}

void RemoveCooldownComponent(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError("RemoveCooldownComponent: param 1 must be SceneObject");
    return;
  }
  // Checked before anything changes, so an object without an Image is left untouched.
  if (object->GetComponent<ui::Image>() == nullptr) {
    NiloDebuger::LogError("The SceneObject to RemoveCooldownComponent must have Image Component");
    return;
  }
  // The object is hidden whether or not it carries a cooldown to destroy.
  object->SetActive(false);
  if (auto* cooldown = object->GetComponent<CooldownComponent>()) engine::Object::Destroy(cooldown);
  // The label is optional: null is skipped without a message.
  if (engine::SceneObject* label = call.Object(2)) label->SetActive(false);
}

void SetCircleProgress(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError("SetCircleProgress: param 1 must be SceneObject");
    return;
  }
  // Shown before the ring is looked up, so the object becomes active even when the lookup below
  // fails.
  object->SetActive(true);
  auto* ring = object->GetComponent<GCircleProgress>();
  if (ring == nullptr) {
    NiloDebuger::LogError("GCircleProgress Component cant be found!");
    return;
  }
  ring->SetTime(call.Float(2));
}

// ---- Joystick ----

glm::vec3 Flat(glm::vec3 v) {
  // Drops the vertical part and scales the rest to length 1: (3, 5, 4) becomes (0.6, 0, 0.8). A
  // vector pointing straight up or down has nothing left, and returning zero avoids a division by
  // zero.
  v.y = 0.0f;
  const float length = glm::length(v);
  return length > 0.0f ? v / length : glm::vec3(0.0f);
}

// Pushes two results, x first and z second; scripts receive them in that order.
void PushAxis(lua_State* L, float x, float z) {
  LuaDLL::lua_pushnumber(L, x);
  LuaDLL::lua_pushnumber(L, z);
}

void GetJoystickAxis(lua_State* L, const ModuleCall& call) {
  const engine::Camera* camera = Main::Main3DCamera.Get();
  // Each early exit pushes two zeros, so a script can always unpack two numbers and reads a
  // failure as a stick at rest. A missing camera is answered first, without a log message.
  if (camera == nullptr) return PushAxis(L, 0.0f, 0.0f);
  if (call.Count() != 1) {
    ModuleBinder::LogParamError(kGameUtilModule, "GetJoystickAxis", call.Count());
    return PushAxis(L, 0.0f, 0.0f);
  }
  // The object is only required to be non-null; the joystick itself comes from
  // Joystick::Instance().
  if (call.Object(1) == nullptr) {
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError("GetJoystickAxis: param 1 must be SceneObject");
    return PushAxis(L, 0.0f, 0.0f);
  }
  const Joystick* joystick = Joystick::Instance();
  if (joystick == nullptr) {
    NiloDebuger::LogError("GetJoystickAxis's SceneObject must have Joystick Component");
    return PushAxis(L, 0.0f, 0.0f);
  }
  const engine::Transform& view = camera->GetTransform();
  const glm::vec2 axis = joystick->JoystickAxis();
  // Turns the stick into a ground direction relative to the camera. Both camera axes are flattened
  // first, so looking down does not slow the movement. With flat forward (0, 0, 1), flat right (1,
  // 0, 0) and stick (0.6, 0.8), the script gets 0.6 and 0.8.
  const glm::vec3 direction = Flat(view.Forward()) * axis.y + Flat(view.Right()) * axis.x;
  PushAxis(L, direction.x, direction.z);
}

// In these constants the number before the function is how many values it pushes: 0 for the
// actions, 1 for GetPanelUIObjectByID and 2 for GetJoystickAxis. Keep it in step with the pushes
// in the function body.
constexpr ModuleFunction kShakeUIScreen{"ShakeUIScreen", {"*"}, "", 0, &ShakeUIScreen};
// Their parameter errors name the function as their own messages do.
constexpr ModuleFunction kDoSlider{"GameUtil :: DoSlider", {"offia"}, "", 0, &DoSlider};
constexpr ModuleFunction kDoKillSlider{"GameUtil :: DoKillSlider", {"o"}, "", 0, &DoKillSlider};
constexpr ModuleFunction kShowHUDText{"ShowHUDText", {"soi"}, "", 0, &ShowHUDText};
constexpr ModuleFunction kClearHUDTextFontCache{"ClearHUDTextFontCache", {"*"}, "", 0, &ClearHUDTextFontCache};
constexpr ModuleFunction kSetButtonInteractable{"SetButtonInteractable", {"ob"}, "", 0, &SetButtonInteractable};
constexpr ModuleFunction kEnableButton{"EnableButton", {"ob"}, "", 0, &EnableButton};
// The order of the two patterns sets the number that SetImageColor compares with call.Overload().
constexpr ModuleFunction kSetImageColor{"SetImageColor", {"oc", "os"}, "", 0, &SetImageColor};
constexpr ModuleFunction kSetTextColor{"SetTextColor", {"oc"}, "", 0, &SetTextColor};
constexpr ModuleFunction kChangeGradientBtmColor{"ChangeGradientBtmColor", {"oc"}, "", 0, &ChangeGradientBtmColor};
constexpr ModuleFunction kSetBtnExpress{"SetBtnExpress", {"!ab"}, "", 0, &SetBtnExpress};
constexpr ModuleFunction kGetPanelUIObjectByID{"GetPanelUIObjectByID", {"oi"}, "n", 1, &GetPanelUIObjectByID};
constexpr ModuleFunction kRemoveCooldownComponent{"RemoveCooldownComponent", {"oo"}, "", 0, &RemoveCooldownComponent};
constexpr ModuleFunction kSetCircleProgress{"SetCircleProgress", {"on"}, "", 0, &SetCircleProgress};
constexpr ModuleFunction kGetJoystickAxis{"GetJoystickAxis", {"*"}, "00", 2, &GetJoystickAxis};

// Most rows take their Lua name from the constant. The two slider rows are built by hand because
// their constants carry the "GameUtil :: " prefix for messages, while scripts call plain DoSlider
// and DoKillSlider; only the function is taken from Row.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kShakeUIScreen>(),
    LuaMethod{"DoSlider", ModuleBinder::Row<kGameUtilModule, kDoSlider>().func},
    LuaMethod{"DoKillSlider", ModuleBinder::Row<kGameUtilModule, kDoKillSlider>().func},
    ModuleBinder::Row<kGameUtilModule, kShowHUDText>(),
    ModuleBinder::Row<kGameUtilModule, kClearHUDTextFontCache>(),
    ModuleBinder::Row<kGameUtilModule, kSetButtonInteractable>(),
    ModuleBinder::Row<kGameUtilModule, kEnableButton>(),
    ModuleBinder::Row<kGameUtilModule, kSetImageColor>(),
    ModuleBinder::Row<kGameUtilModule, kSetTextColor>(),
    ModuleBinder::Row<kGameUtilModule, kChangeGradientBtmColor>(),
    ModuleBinder::Row<kGameUtilModule, kSetBtnExpress>(),
    ModuleBinder::Row<kGameUtilModule, kGetPanelUIObjectByID>(),
    ModuleBinder::Row<kGameUtilModule, kRemoveCooldownComponent>(),
    ModuleBinder::Row<kGameUtilModule, kSetCircleProgress>(),
    ModuleBinder::Row<kGameUtilModule, kGetJoystickAxis>(),
};

}  // namespace

// Reads three comma-separated numbers, each with optional spaces around it, and returns nothing if
// one is missing or malformed. Text after a third comma is not looked at, so "1,2,3,4" gives the
// same colour as "1,2,3".
std::optional<glm::vec4> GameUtilFeedback::ParseColourText(std::string_view text) {
  float parts[3] = {0.0f, 0.0f, 0.0f};
  std::size_t start = 0;
  for (float& part : parts) {
    // Catches too few numbers. In "255,128" the second field has no comma, so start becomes 8, one
    // past the size of 7, and the third pass stops here.
    if (start > text.size()) return std::nullopt;
    const std::size_t comma = text.find(',', start);
    std::string_view field = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used up, so "12px" fails although 12 could be read. The empty test
    // also rejects the last field of "1,2,", where start equals the size and passes the check
    // above.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    part = value;
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
  }
  // Scales from 0-255 to 0-1 with full alpha: "255,128,0" gives about (1, 0.502, 0, 1). Nothing is
  // clamped, so 510 becomes 2.
  return glm::vec4(parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, 1.0f);
}

// The span refers to a constant table that lasts for the whole program, so callers may keep it.
std::span<const LuaMethod> GameUtilFeedback::Rows() { return kRows; }

}  // namespace client
