/*
 * Exposes the UI widget classes to Lua by pairing typed free functions with script names in
 * constant tables, which UiWrap::Register hands over class by class. Install comes first and
 * leaves Register with LuaScriptMgr as a binder. A script call then enters through a LuaGlue
 * adapter, or through a hand-written lua_State function where the arguments need their own
 * reading, and ends in a call on the widget. The timed event functions go to the listener's
 * schedule instead. Nothing mutable is kept here; state lives in the widgets and in the Lua state.
 */
#include "ui/UiWrap.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "core/NiloDebuger.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaGlue.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/UiClassesWrap.h"
#include "ui/ContainerWrap.h"
#include "ui/GButton.h"
#include "ui/GameUtilWidgets.h"
#include "ui/SceneWrap.h"
#include "ui/GNewUIBase.h"
#include "ui/UIEventListener.h"
#include "ui/UITemplate.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/Bars.h"
#include "ui/hud/CHUDFollowTarget.h"
#include "ui/text/GText.h"
#include "ui/widgets/GImageModel.h"
#include "ui/widgets/GWebView.h"
#include "ui/widgets/InputControls.h"
#include "ui/widgets/TweenAnimation.h"
#include "ui/widgets/TweenGroupPlayer.h"

namespace client {

// The class name is turned into a string and used as the BoundClasses key, so for GText the lookup
// is "GText". Cls must therefore be written without a namespace: a qualifier would become part of
// the key. These are members of explicit specializations, which is why they carry no template<>
// and need the specializations declared beforehand.
#define CLIENT_UI_LUA_CLASS_BODY(Cls)                                                          \
  const HostClass& LuaClassOf<Cls>::Type() { return BoundClasses::Get(#Cls); }                  \
  HostObject LuaClassOf<Cls>::Wrap(Cls* component) { return ComponentWrap::Wrap(component); }
// Each class listed here is also registered by name in UiWrap::Register. A new widget class needs
// both entries, spelled alike.
CLIENT_UI_LUA_CLASS_BODY(UIEventListener)
CLIENT_UI_LUA_CLASS_BODY(UITemplate)
CLIENT_UI_LUA_CLASS_BODY(GBase)
CLIENT_UI_LUA_CLASS_BODY(GNewUIBase)
CLIENT_UI_LUA_CLASS_BODY(GButton)
CLIENT_UI_LUA_CLASS_BODY(TweenAnimation)
CLIENT_UI_LUA_CLASS_BODY(TweenGroupPlayer)
CLIENT_UI_LUA_CLASS_BODY(GNewIOSToggle)
CLIENT_UI_LUA_CLASS_BODY(GBlood)
CLIENT_UI_LUA_CLASS_BODY(GWebView)
CLIENT_UI_LUA_CLASS_BODY(GText)
CLIENT_UI_LUA_CLASS_BODY(CHUDFollowTarget)
CLIENT_UI_LUA_CLASS_BODY(GImageModel)
#undef CLIENT_UI_LUA_CLASS_BODY

namespace {

using Key = std::optional<std::string>;

// The pointer is taken by value and moved on, so the listener gets this very reference to the
// panel table and not a second one.
void SetLuaHandlerLink(UIEventListener* self, LuaTablePtr panel) { self->SetLuaHandlerLink(std::move(panel)); }
void RegisterHandler(UIEventListener* self) { self->RegisterHandler(); }
void RegisterGuideObject(UIEventListener* self, engine::SceneObject* g) { self->RegisterGuideObject(g); }
void UnregisterGuideObject(UIEventListener* self, engine::SceneObject* g) { self->UnregisterGuideObject(g); }
void EnableUIEvent(UIEventListener* self, bool flag) { self->EnableUIEvent(flag); }

// All the AddEvt and KillEvt functions below reach the schedule through this one dereference, so
// the lifetime rule has a single place to hold.
GUISchedule& ScheduleOf(UIEventListener* self) {
  // The schedule goes only with the panel, when the listener can no longer be called.
  return *self->Schedule();
}
// The component arrives as the general engine type and is narrowed here: one that is not an
// Animation, or is null, reaches the schedule as null instead of raising an error. The key is
// optional, so an absent key stays distinct from an empty string. The int that comes back from the
// schedule goes to the script unchanged, as in the other AddEvt functions.
int AddEvtPlayAnim(UIEventListener* self, Key key, float time, engine::Component* anim, std::string path) {
  return ScheduleOf(self).AddPlayAnim(key, time, dynamic_cast<engine::Animation*>(anim), std::move(path));
}
int AddEvtSetActive(UIEventListener* self, Key key, float time, engine::SceneObject* go, bool state) {
  return ScheduleOf(self).AddSetActive(key, time, go, state);
}
int AddEvtLuaCB(UIEventListener* self, Key key, float time, LuaFunctionPtr func) {
  return ScheduleOf(self).AddLuaCB(key, time, std::move(func));
}
int AddEvtPlayFx(UIEventListener* self, Key key, float time, std::string path, engine::SceneObject* hook,
                 engine::SceneObject* target, engine::SceneObject* clipper, float lifeTime, int order) {
  // The schedule wants transforms for hook and target, while scripts hand over scene objects. Each
  // is tested first because GetTransform on a null pointer would be undefined behaviour; a null
  // object becomes a null transform. The clipper is passed on as an object and needs no such step.
  return ScheduleOf(self).AddPlayFx(key, time, std::move(path), hook != nullptr ? &hook->GetTransform() : nullptr,
                                    target != nullptr ? &target->GetTransform() : nullptr, clipper, lifeTime, order);
}
int AddEvtPlaySound(UIEventListener* self, Key key, float time, std::string path) {
  return ScheduleOf(self).AddPlaySound(key, time, std::move(path));
}
int AddEvtShake(UIEventListener* self, Key key, float time, float mag, float lifeTime) {
  return ScheduleOf(self).AddShake(key, time, mag, lifeTime);
}
int AddEvtPlayDotween(UIEventListener* self, Key key, float time, TweenGroupPlayer* player, std::string id) {
  return ScheduleOf(self).AddPlayTween(key, time, player, std::move(id));
}
// Closing works at two levels: KillEvt takes one event's int id, KillEvts takes the optional key
// that the AddEvt functions file events under.
void KillEvt(UIEventListener* self, int id) { ScheduleOf(self).CloseEvent(id); }
void KillEvts(UIEventListener* self, Key key) { ScheduleOf(self).CloseSchedule(key); }

engine::SceneObject* GetControl(UITemplate* self, int id) { return self->GetControl(id); }
int GetLength(UITemplate* self) { return self->GetLength(); }

// The list crosses as a copy: an array of {ID = number, Object = rect transform}, read and
// written whole, as the scripts swap a template's controls in one go.
int GetItemList(lua_State* L) {
  // Self is resolved against the UITemplate class before any table is built, so the loop below can
  // use the pointer directly.
  auto* self = LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<UITemplate>::Type()).As<UITemplate>();
  return glue_detail::Guarded(L, [&]() -> int {
    // The array part is sized up front to the number of controls; an empty list gives the script
    // an empty table, not nil.
    lua_createtable(L, static_cast<int>(self->ItemList.size()), 0);
    int index = 0;
    for (const UIControl& item : self->ItemList) {
      lua_createtable(L, 0, 2);
      // Once the value is pushed, the record sits at -2, which is where lua_setfield must look;
      // the call pops the value and leaves the record on top for the next field.
      lua_pushinteger(L, item.ID);
      lua_setfield(L, -2, "ID");
      LuaStack<engine::ui::RectTransform*>::Push(L, item.Object.Get());
      lua_setfield(L, -2, "Object");
      // Lua arrays start at 1, so the index is raised before it is used: two controls land in
      // slots 1 and 2. The store also pops the record, leaving the outer table on top for the next
      // round and, at the end, as the single result.
      lua_rawseti(L, -2, ++index);
    }
    return 1;
  });
}

// Replaces the whole list in two passes over the script's table: the first only checks, the second
// copies into a local vector that is moved into the template at the end.
int SetItemList(lua_State* L) {
  auto* self = LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<UITemplate>::Type()).As<UITemplate>();
  // As a field setter this is called with self, the field name and the new value, so the table is
  // at index 3.
  if (!lua_istable(L, 3)) return luaL_error(L, "UITemplate.ItemList expects an array of {ID, Object}");
  // An empty table gives 0, skips both loops and clears the list. If the length is 3 and entry 2
  // is nil, the loop below raises an error that names entry 2.
  const int count = static_cast<int>(lua_objlen(L, 3));
  // Every check that may raise runs before anything is held, so a raise (a long jump under PUC
  // Lua) leaves nothing behind and the old list stands.
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, 3, i);
    if (!lua_istable(L, -1)) return luaL_error(L, "UITemplate.ItemList entry %d is not a table", i);
    // The read is made only for its check, and its result is dropped. ID is not checked in this
    // pass.
    lua_getfield(L, -1, "Object");
    (void)LuaStack<engine::ui::RectTransform*>::Read(L, -1);
    // Takes off the Object and the entry. Without it every round would leave two more values on
    // the Lua stack, and a long list would outgrow it.
    lua_pop(L, 2);
  }
  // The vector owns heap memory, and a long jump past its destructor would leak it, so it is
  // created only after the checking pass.
  std::vector<UIControl> items(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, 3, i);
    lua_getfield(L, -1, "ID");
    // The entry has moved down to -2 because ID now lies on top of it. After this line the order
    // from the top is Object, ID, entry, which the reads below and the pop of three rely on.
    lua_getfield(L, -2, "Object");
    UIControl& item = items[static_cast<std::size_t>(i - 1)];
    // lua_tointeger does not raise: a missing or non-numeric ID becomes 0.
    item.ID = static_cast<int>(lua_tointeger(L, -2));
    item.Object = LuaStack<engine::ui::RectTransform*>::Read(L, -1);
    lua_pop(L, 3);
  }
  // The old controls are dropped as a whole, not merged, so a script that wants to keep some must
  // include them in the table it assigns.
  self->ItemList = std::move(items);
  return 0;
}

bool IsPointerOverThis(GButton* self) { return self->IsPointerOverThis(); }

// The strings are the names scripts call and the functions' parameter lists set what those calls
// must pass. Renaming a C++ function is free; changing a string or the order of parameters breaks
// the scripts that use it.
const LuaMethod kListenerMethods[] = {
    {"SetLuaHandlerLink", &LuaGlue::Method<&SetLuaHandlerLink>},
    {"RegisterHandler", &LuaGlue::Method<&RegisterHandler>},
    {"RegisterGuideObject", &LuaGlue::Method<&RegisterGuideObject>},
    {"UnregisterGuideObject", &LuaGlue::Method<&UnregisterGuideObject>},
    {"EnableUIEvent", &LuaGlue::Method<&EnableUIEvent>},
    {"AddEvt_PlayAnim", &LuaGlue::Method<&AddEvtPlayAnim>},
    {"AddEvt_PlayDotween", &LuaGlue::Method<&AddEvtPlayDotween>},
    // Panels written against the panel binding call it by this name.
    {"AddEvt_PlayTween", &LuaGlue::Method<&AddEvtPlayDotween>},
    {"AddEvt_SetActive", &LuaGlue::Method<&AddEvtSetActive>},
    {"AddEvt_LuaCB", &LuaGlue::Method<&AddEvtLuaCB>},
    {"AddEvt_PlayFx", &LuaGlue::Method<&AddEvtPlayFx>},
    {"AddEvt_PlaySound", &LuaGlue::Method<&AddEvtPlaySound>},
    {"AddEvt_Shake", &LuaGlue::Method<&AddEvtShake>},
    {"KillEvt", &LuaGlue::Method<&KillEvt>},
    {"KillEvts", &LuaGlue::Method<&KillEvts>},
};
const LuaMethod kTemplateMethods[] = {
    {"GetControl", &LuaGlue::Method<&GetControl>},
    {"GetLength", &LuaGlue::Method<&GetLength>},
};
// Both accessors are raw Lua functions instead of Getter and Setter adapters, since the list has
// to be converted entry by entry.
const LuaField kTemplateFields[] = {
    {"ItemList", &GetItemList, &SetItemList},
};
const LuaMethod kButtonMethods[] = {
    {"IsPointerOverThis", &LuaGlue::Method<&IsPointerOverThis>},
};

void GroupRestart(TweenGroupPlayer* self, std::string id) { self->Restart(id); }
void GroupStop(TweenGroupPlayer* self, std::string id) { self->Stop(id); }
void GroupGoToStartPos(TweenGroupPlayer* self, std::string id) { self->GoToStartPos(id); }
void GroupGoToEndPos(TweenGroupPlayer* self, std::string id) { self->GoToEndPos(id); }
void GroupFindAndDoRestart(TweenGroupPlayer* self, std::string id) { self->FindAndDoRestart(id); }
void GroupFindAndDoKill(TweenGroupPlayer* self, std::string id) { self->FindAndDoKill(id); }
const LuaMethod kGroupPlayerMethods[] = {
    {"Restart", &LuaGlue::Method<&GroupRestart>},
    {"Stop", &LuaGlue::Method<&GroupStop>},
    {"GoToStartPos", &LuaGlue::Method<&GroupGoToStartPos>},
    {"GoToEndPos", &LuaGlue::Method<&GroupGoToEndPos>},
    {"FindAndDoRestart", &LuaGlue::Method<&GroupFindAndDoRestart>},
    {"FindAndDoKill", &LuaGlue::Method<&GroupFindAndDoKill>},
};

void AnimationPause(TweenAnimation* self) { self->TweenPause(); }
void AnimationRestart(TweenAnimation* self, bool fromHere) { self->TweenRestart(fromHere); }
const LuaMethod kTweenAnimationMethods[] = {
    {"TweenPause", &LuaGlue::Method<&AnimationPause>},
    {"TweenRestart", &LuaGlue::Method<&AnimationRestart>},
};

bool ToggleGetValue(GNewIOSToggle* self) { return self->Value(); }
// SetValue is called with one argument here and with two in ToggleSetValue. Giving each form its
// own function leaves the glue a single signature to bind, where the address of an overloaded
// member would be ambiguous.
void ToggleSetValueProperty(GNewIOSToggle* self, bool on) { self->SetValue(on); }
void ToggleToggleValue(GNewIOSToggle* self) { self->ToggleValue(); }
void ToggleSetValue(GNewIOSToggle* self, bool on, bool instant) { self->SetValue(on, instant); }
const LuaMethod kIOSToggleMethods[] = {
    {"ToggleValue", &LuaGlue::Method<&ToggleToggleValue>},
    {"SetValue", &LuaGlue::Method<&ToggleSetValue>},
};
// Scripts can assign Value or call SetValue; only the method lets them choose the instant flag.
const LuaField kIOSToggleFields[] = {
    {"Value", &LuaGlue::Getter<"Value", &ToggleGetValue>, &LuaGlue::Setter<"Value", &ToggleSetValueProperty>},
};

// Both arguments are floats, so swapping delay and time would still compile. The order here is the
// order scripts must use.
void BloodSetParam(GBlood* self, float delay, float time) { self->SetParam(delay, time); }
void BloodSetValue(GBlood* self, float value) { self->SetValue(value); }
void BloodSetGuardValue(GBlood* self, float value) { self->SetGuardValue(value); }
void BloodMakeInvalid(GBlood* self) { self->MakeInvalid(); }
void BloodSetValueImmediately(GBlood* self, float value) { self->SetValueImmediately(value); }
void BloodSetLineStyle(GBlood* self, int line) { self->SetLineStyle(line); }
const LuaMethod kBloodMethods[] = {
    {"SetParam", &LuaGlue::Method<&BloodSetParam>},
    {"SetValue", &LuaGlue::Method<&BloodSetValue>},
    {"SetGuardValue", &LuaGlue::Method<&BloodSetGuardValue>},
    {"MakeInvalid", &LuaGlue::Method<&BloodMakeInvalid>},
    {"SetValueImmediately", &LuaGlue::Method<&BloodSetValueImmediately>},
    {"SetLineStyle", &LuaGlue::Method<&BloodSetLineStyle>},
};

void WebInit(GWebView* self, engine::SceneObject* frame) { self->Init(frame); }
void WebLoad(GWebView* self, std::string url) { self->Load(url); }
void WebLoadHTMLString(GWebView* self, std::string html, std::string baseUrl) { self->LoadHTMLString(html, baseUrl); }
void WebReload(GWebView* self) { self->Reload(); }
void WebStop(GWebView* self) { self->Stop(); }
void WebHide(GWebView* self) { self->Hide(); }
void WebCleanCache(GWebView* self) { self->CleanCache(); }
void WebAddJavaScript(GWebView* self, std::string script) { self->AddJavaScript(script); }
void WebEvaluatingJavaScript(GWebView* self, std::string script) { self->EvaluatingJavaScript(script); }
// An absent key or value is turned into an empty string before the call. A refusal by the web view
// is only logged, so the script carries on and gets no result that tells it the header was not
// set.
void WebSetHeaderField(GWebView* self, Key key, Key value) {
  if (!self->SetHeaderField(key.value_or(""), value.value_or(""))) {
    NiloDebuger::LogLuaError("GWebView.SetHeaderField: the header key is null or empty");
  }
}
bool WebIsRunWindows(GWebView* self) { return self->IsRunWindows(); }
std::string WebGetURL(GWebView* self) { return self->URL(); }
void WebSetURL(GWebView* self, std::string url) { self->SetURL(url); }
const LuaMethod kWebViewMethods[] = {
    {"Init", &LuaGlue::Method<&WebInit>},
    {"Load", &LuaGlue::Method<&WebLoad>},
    {"LoadHTMLString", &LuaGlue::Method<&WebLoadHTMLString>},
    {"Reload", &LuaGlue::Method<&WebReload>},
    {"Stop", &LuaGlue::Method<&WebStop>},
    {"Hide", &LuaGlue::Method<&WebHide>},
    {"CleanCache", &LuaGlue::Method<&WebCleanCache>},
    {"AddJavaScript", &LuaGlue::Method<&WebAddJavaScript>},
    {"EvaluatingJavaScript", &LuaGlue::Method<&WebEvaluatingJavaScript>},
    {"SetHeaderField", &LuaGlue::Method<&WebSetHeaderField>},
};
// A null entry in the setter place leaves that access without a function: IsRunWindows can be read
// but has no setter, while URL has both.
const LuaField kWebViewFields[] = {
    {"IsRunWindows", &LuaGlue::Getter<"IsRunWindows", &WebIsRunWindows>, nullptr},
    {"URL", &LuaGlue::Getter<"URL", &WebGetURL>, &LuaGlue::Setter<"URL", &WebSetURL>},
};

std::string TextGetOriginText(GText* self) { return self->OriginText(); }
void TextSetTextID(GText* self, int id) { self->SetTextID(id); }
// The two fields are mirror images: OriginText has only a getter, TextID only a setter. A script
// cannot read back the ID it assigned through this table.
const LuaField kTextFields[] = {
    {"OriginText", &LuaGlue::Getter<"OriginText", &TextGetOriginText>, nullptr},
    {"TextID", nullptr, &LuaGlue::Setter<"TextID", &TextSetTextID>},
};

void FollowAdjustOffset(CHUDFollowTarget* self, engine::SceneObject* model, float add) { self->AdjustOffset(model, add); }
void FollowAdjustOffsetWithScale(CHUDFollowTarget* self, engine::SceneObject* model, float add, float scale) {
  self->AdjustOffsetWithScale(model, add, scale);
}
// The target is held in a handle, and Get turns it into the plain pointer that the glue can push.
engine::SceneObject* FollowGetTarget(CHUDFollowTarget* self) { return self->FollowTarget.Get(); }
void FollowSetTarget(CHUDFollowTarget* self, engine::SceneObject* target) { self->FollowTarget = target; }
// The vector is returned by value, so a script that changes one component alters only its own
// copy. To move the follow it must assign a whole vector back to Offset; PreferScale works the
// same way.
glm::vec3 FollowGetOffset(CHUDFollowTarget* self) { return self->Offset; }
void FollowSetOffset(CHUDFollowTarget* self, glm::vec3 v) { self->Offset = v; }
glm::vec3 FollowGetPreferScale(CHUDFollowTarget* self) { return self->PreferScale; }
void FollowSetPreferScale(CHUDFollowTarget* self, glm::vec3 v) { self->PreferScale = v; }
// The follow's tuning constants, readable on the class table and on every instance.
template <const float* Value>
float FollowConstant() {
  // The template argument is the constant's address, so each constant gets its own function that
  // needs neither self nor a Lua argument. That is the shape StaticGetter binds in the table
  // below.
  return *Value;
}
const LuaMethod kFollowMethods[] = {
    {"AdjustOffset", &LuaGlue::Method<&FollowAdjustOffset>},
    {"AdjustOffsetWithScale", &LuaGlue::Method<&FollowAdjustOffsetWithScale>},
};
// The first three fields belong to an instance and go through self. The UI_ entries are static and
// have no setter.
const LuaField kFollowFields[] = {
    {"FollowTarget", &LuaGlue::Getter<"FollowTarget", &FollowGetTarget>, &LuaGlue::Setter<"FollowTarget", &FollowSetTarget>},
    {"Offset", &LuaGlue::Getter<"Offset", &FollowGetOffset>, &LuaGlue::Setter<"Offset", &FollowSetOffset>},
    {"PreferScale", &LuaGlue::Getter<"PreferScale", &FollowGetPreferScale>, &LuaGlue::Setter<"PreferScale", &FollowSetPreferScale>},
    {"UI_NORMAL_DIST", &LuaGlue::StaticGetter<&FollowConstant<&CHUDFollowTarget::UI_NORMAL_DIST>>, nullptr},
    {"UI_CULL_NEAR_DIST", &LuaGlue::StaticGetter<&FollowConstant<&CHUDFollowTarget::UI_CULL_NEAR_DIST>>, nullptr},
    {"UI_CULL_FAR_DIST", &LuaGlue::StaticGetter<&FollowConstant<&CHUDFollowTarget::UI_CULL_FAR_DIST>>, nullptr},
    {"UI_ADD_SCALE", &LuaGlue::StaticGetter<&FollowConstant<&CHUDFollowTarget::UI_ADD_SCALE>>, nullptr},
    {"UI_ADD_SCALE_NEAR_DIST", &LuaGlue::StaticGetter<&FollowConstant<&CHUDFollowTarget::UI_ADD_SCALE_NEAR_DIST>>, nullptr},
    {"UI_ADD_SCALE_FAR_DIST", &LuaGlue::StaticGetter<&FollowConstant<&CHUDFollowTarget::UI_ADD_SCALE_FAR_DIST>>, nullptr},
};

// Serves the raw functions below that read their own arguments; the typed Model functions receive
// self from the glue.
GImageModel* ModelViewSelf(lua_State* L) {
  return LuaScriptMgr::GetEngineObjectSelf(L, 1, LuaClassOf<GImageModel>::Type()).As<GImageModel>();
}
void ModelUnLoadModel(GImageModel* self) { self->UnLoadModel(); }
void ModelSetModel(GImageModel* self, engine::SceneObject* model) { self->SetModel(model); }
void ModelSetColor(GImageModel* self, float r, float g, float b) { self->SetColor(r, g, b); }
void ModelSetCameraSize(GImageModel* self, float size) { self->SetCameraSize(size); }
void ModelSetCameraDist(GImageModel* self, float dist) { self->SetCameraDist(dist); }
void ModelSetCameraAngle(GImageModel* self, float x, float y, float z) { self->SetCameraAngle(x, y, z); }
void ModelFixModelAxisX(GImageModel* self, float offset) { self->FixModelAxisX(offset); }
void ModelSetGroundOffset(GImageModel* self, float offY, float rotX) { self->SetGroundOffset(offY, rotX); }
void ModelShowGround(GImageModel* self, bool show) { self->ShowGround(show); }
void ModelSetCameraType(GImageModel* self, bool is2D) { self->SetCameraType(is2D); }
void ModelSetCameraFarClip(GImageModel* self, float farPlane) { self->SetCameraFarClip(farPlane); }
bool ModelHasModel(GImageModel* self) { return self->HasModel(); }

// Size, stage position and model rotation in one call: exactly eight values with self.
int ModelSetLookAtParam(lua_State* L) {
  GImageModel* self = ModelViewSelf(L);
  // Self plus seven numbers makes eight. Any other count is logged and the call returns nothing,
  // with the view left as it was, instead of raising an error in the script.
  if (lua_gettop(L) != 8) {
    NiloDebuger::LogLuaError("SetLookAtParam param count != 8");
    return 0;
  }
  float v[7];
  // The offset of 2 skips self, so v[0] is Lua argument 2 and v[6] is argument 8. All seven are
  // checked before the first setter runs; a bad last number therefore cannot leave the view half
  // changed. The plain float array has no destructor that a raise could skip.
  for (int i = 0; i < 7; ++i) v[i] = static_cast<float>(luaL_checknumber(L, i + 2));
  return glue_detail::Guarded(L, [&]() -> int {
    // Lua argument 2 is the size, 3 to 5 the position and 6 to 8 the rotation.
    self->SetCameraSize(v[0]);
    self->SetLookAtPos(v[1], v[2], v[3]);
    self->SetLookAtRot(v[4], v[5], v[6]);
    return 0;
  });
}

// The scripts pass the model's forward as a vector or as three numbers.
int ModelAlignSystemWithModelForward(lua_State* L) {
  GImageModel* self = ModelViewSelf(L);
  glm::vec3 dir{0.0f};
  // Three numbers are assumed only when there are at least four arguments and the first after self
  // is numeric. A call with (view, 0, 0, 1) has four and gives the direction (0, 0, 1); a call
  // with (view, v) has two and takes the vector branch. Arguments beyond the fourth are ignored.
  if (lua_gettop(L) >= 4 && lua_isnumber(L, 2)) {
    dir = {static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)),
           static_cast<float>(luaL_checknumber(L, 4))};
  } else {
    dir = LuaScriptMgr::GetVector3(L, 2);
  }
  return glue_detail::Guarded(L, [&]() -> int {
    self->AlignSystemWithModelForward(dir);
    return 0;
  });
}

// Compares identity, not content. An object that is no longer alive counts as null, so two dead
// ones are equal while a dead and a live one differ. Neither side goes through ModelViewSelf,
// because a dead self is a valid operand here.
int ModelEquals(lua_State* L) {
  const HostObject a = LuaScriptMgr::GetLuaObject(L, 1);
  const HostObject b = LuaScriptMgr::GetLuaObject(L, 2);
  lua_pushboolean(L, (a.IsAlive() ? a.pointer : nullptr) == (b.IsAlive() ? b.pointer : nullptr));
  return 1;
}

// Typed functions are wrapped by LuaGlue::Method. SetLookAtParam, AlignSystemWithModelForward and
// Equals already have the raw Lua signature and are entered directly.
const LuaMethod kModelViewMethods[] = {
    {"UnLoadModel", &LuaGlue::Method<&ModelUnLoadModel>},
    {"SetModel", &LuaGlue::Method<&ModelSetModel>},
    {"SetColor", &LuaGlue::Method<&ModelSetColor>},
    {"SetLookAtParam", &ModelSetLookAtParam},
    {"SetCameraSize", &LuaGlue::Method<&ModelSetCameraSize>},
    {"SetCameraDist", &LuaGlue::Method<&ModelSetCameraDist>},
    {"SetCameraAngle", &LuaGlue::Method<&ModelSetCameraAngle>},
    {"FixModelAxisX", &LuaGlue::Method<&ModelFixModelAxisX>},
    {"SetGroundOffset", &LuaGlue::Method<&ModelSetGroundOffset>},
    {"ShowGround", &LuaGlue::Method<&ModelShowGround>},
    {"SetCameraType", &LuaGlue::Method<&ModelSetCameraType>},
    {"SetCameraFarClip", &LuaGlue::Method<&ModelSetCameraFarClip>},
    {"AlignSystemWithModelForward", &ModelAlignSystemWithModelForward},
    {"Equals", &ModelEquals},
};
// Bound as a field, so scripts read HasModel without calling it.
const LuaField kModelViewFields[] = {
    {"HasModel", &LuaGlue::Getter<"HasModel", &ModelHasModel>, nullptr},
};

// Path and base class both come from the BoundClasses entry, so a caller supplies only the name
// and the tables. The spans do not own their elements; the tables passed in are namespace-scope
// constants and outlive the call.
void RegisterClass(lua_State* L, std::string_view name, std::span<const LuaMethod> methods,
                   std::span<const LuaField> fields = {}) {
  const HostClass& type = BoundClasses::Get(name);
  LuaScriptMgr::RegisterLib(L, BoundClasses::LuaPath(type), type, methods, fields, type.base);
}

}  // namespace

// Every name here must be a key that BoundClasses knows, since RegisterClass starts from that
// lookup.
void UiWrap::Register(lua_State* L) {
  RegisterClass(L, "UIEventListener", kListenerMethods);
  RegisterClass(L, "UITemplate", kTemplateMethods, kTemplateFields);
  // GBase and GNewUIBase add no methods or fields of their own, but are still registered as
  // classes.
  RegisterClass(L, "GBase", {});
  RegisterClass(L, "GNewUIBase", {});
  RegisterClass(L, "GButton", kButtonMethods);
  // The container and scene classes have their own Register functions, run from here on the same
  // Lua state, so this one binder covers them too.
  ContainerWrap::Register(L);
  RegisterClass(L, "TweenGroupPlayer", kGroupPlayerMethods);
  RegisterClass(L, "TweenAnimation", kTweenAnimationMethods);
  RegisterClass(L, "GNewIOSToggle", kIOSToggleMethods, kIOSToggleFields);
  RegisterClass(L, "GBlood", kBloodMethods);
  RegisterClass(L, "GWebView", kWebViewMethods, kWebViewFields);
  // The empty braces hold the place of the method table, as fields are the third argument after
  // the state.
  RegisterClass(L, "GText", {}, kTextFields);
  RegisterClass(L, "CHUDFollowTarget", kFollowMethods, kFollowFields);
  RegisterClass(L, "GImageModel", kModelViewMethods, kModelViewFields);
  SceneWrap::Register(L);
}

// Does the set-up that needs no Lua state: type registration first, then the binder, then the
// GUIWrap steps.
void UiWrap::Install() {
  RegisterUiFrameworkTypes();
  CHUDFollowTarget::RegisterType();
  // Only the function's address is handed over, as there is no lua_State here to register on.
  LuaScriptMgr::AddManualBinder(&UiWrap::Register);
  GUIWrap::Install();
  GUIWrap::PrepareRows();
}

}  // namespace client
