// The scripts' classes of the widget layer: the panel listener (`UIEventListener`), the numbered
// template (`UITemplate`), the two widget bases, `GButton`, the sliding switch, the health bar, the web view, the model view, and the template tweens
// with their group player.
#pragma once

#include "scripting/ComponentWrap.h"
#include "scripting/HostClass.h"
#include "scripting/HostObject.h"

namespace client {

class UIEventListener;
class UITemplate;
class GBase;
class GNewUIBase;
class GButton;
class TweenAnimation;
class TweenGroupPlayer;
class GNewIOSToggle;
class GBlood;
class GWebView;
class GText;
class CHUDFollowTarget;
class GImageModel;

template <class T>
struct LuaClassOf;

#define CLIENT_UI_LUA_CLASS(Cls)            \
  template <>                                \
  struct LuaClassOf<Cls> {                   \
    static const HostClass& Type();          \
    static HostObject Wrap(Cls* component);  \
  };
CLIENT_UI_LUA_CLASS(UIEventListener)
CLIENT_UI_LUA_CLASS(UITemplate)
CLIENT_UI_LUA_CLASS(GBase)
CLIENT_UI_LUA_CLASS(GNewUIBase)
CLIENT_UI_LUA_CLASS(GButton)
CLIENT_UI_LUA_CLASS(TweenAnimation)
CLIENT_UI_LUA_CLASS(TweenGroupPlayer)
CLIENT_UI_LUA_CLASS(GNewIOSToggle)
CLIENT_UI_LUA_CLASS(GBlood)
CLIENT_UI_LUA_CLASS(GWebView)
CLIENT_UI_LUA_CLASS(GText)
CLIENT_UI_LUA_CLASS(CHUDFollowTarget)
CLIENT_UI_LUA_CLASS(GImageModel)
#undef CLIENT_UI_LUA_CLASS

class UiWrap {
 public:
  // Registers the component types and adds the class bindings to those made when a state is bound.
  static void Install();
  static void Register(lua_State* L);
};

}  // namespace client
