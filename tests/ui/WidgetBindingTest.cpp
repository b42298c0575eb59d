// The switch, the drop-down and the template tweens reaching a panel's Lua table, and the bound
// classes the scripts drive them with.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaStack.h"
#include "ui/UiWrap.h"
#include "ui/hud/CHUDFollowTarget.h"
#include "ui/widgets/InputControls.h"
#include "ui/widgets/TweenAnimation.h"
#include "ui/widgets/TweenGroupPlayer.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Connects widgets to a panel's Lua table and checks both directions: widget events arrive as
// notes from the Panel functions, and scripts drive the widgets through globals. SetUp defines the
// two Panel functions that write the notes, SetGlobal hands a C++ component to Lua, and ClassId
// finds the number by which a panel registers a kind of widget. Calls returns the notes gathered
// since it was last asked, so each comparison covers just the steps before it.
class WidgetBindingTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Run(R"(function Panel:OnInitItem(item, list, i) note("OnInitItem " .. item.name .. " " .. list .. " " .. i) end
      function Panel:OnTweenDone(name, id) note("OnTweenDone " .. name .. " " .. id) end)");
  }
  // Pushes the pointer through the binding of its own type, and lua_setglobal pops it again,
  // leaving the stack level. The component belongs to the scene, so the global is good only while
  // that object lives.
  template <class T>
  void SetGlobal(const char* name, T* value) {
    LuaStack<T*>::Push(L, value);
    lua_setglobal(L, name);
  }
  int ClassId(const char* name) { return WrapClassID::GetClassId(BoundClasses::Get(name)); }
};

TEST_F(WidgetBindingTest, SwitchRegisteredByKindClicksAndIsSetFromLua) {
  UIEventListener& panel = Panel();
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  auto& object = scene.Box("Switch", {640, 360}, {80, 40}, &panel.GetSceneObject());
  auto& sw = object.AddComponent<GNewIOSToggle>();
  sw.Knob = &ui::EnsureRectTransform(scene.h.CreateObject("Knob", &object.GetTransform()));
  sw.knobPos1 = {20, 0, 0};
  EXPECT_EQ(ClassId("GNewIOSToggle"), 54);
  // The object passed is the panel, not the switch. The true flag makes the registration reach the
  // switch as its child.
  panel.RegisterSingleObjHandler(&panel.GetSceneObject(), ClassId("GNewIOSToggle"), true);
  scene.h.Step();
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "OnClick Switch\nNotifyClick Panel_Main\nOnClickGameObject Switch");
  SetGlobal("switch", &sw);
  // The value reads false, becomes true through SetValue, false through the property, and true
  // again through ToggleValue, which the C++ check after it confirms.
  Run("note(tostring(switch.Value)) switch:SetValue(true, true) note(tostring(switch.Value))"
      " switch.Value = false note(tostring(switch.Value)) switch:ToggleValue()");
  EXPECT_EQ(Calls(), "false\ntrue\nfalse");
  EXPECT_TRUE(sw.Value());
  EXPECT_TRUE(sw.KnobMoving());  // the last change slides
  // A number is not accepted where the binding wants a boolean. The call raises a Lua error, so
  // pcall returns false.
  Run("note(tostring(pcall(switch.SetValue, switch, 1)))");
  EXPECT_EQ(Calls(), "false");
}

// EnableUIEvent is never called here, so the notes also prove that item events do not wait for the
// panel's gate.
TEST_F(WidgetBindingTest, DropDownItemsReachOnInitItemUngated) {
  UIEventListener& panel = Panel();
  auto& object = scene.Box("Drop", {640, 360}, {200, 40}, &panel.GetSceneObject());
  auto& templ = scene.h.CreateObject("Template", &object.GetTransform());
  scene.h.CreateObject("Item", &templ.GetTransform()).AddComponent<ui::Toggle>();
  templ.SetActive(false);
  auto& drop = object.AddComponent<GNewDropDown>();
  drop.SetTemplate(&ui::EnsureRectTransform(templ));
  // The empty option still gets an item and keeps its index. Only the text after the number is
  // missing from its name: "Item 1" beside "Item 0: a".
  drop.AddOptions({"a", "", "b"});
  panel.RegisterHandler();
  scene.h.Step();
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "OnInitItem Item 0: a Drop 0\nOnInitItem Item 1 Drop 1\nOnInitItem Item 2: b Drop 2");
  panel.RemoveHandler();
  // RemoveHandler has to clear the delegate on the widget as well, so that a drop-down outliving
  // the registration has nothing left to call.
  EXPECT_FALSE(drop.OnInitItem);
}

TEST_F(WidgetBindingTest, TheTimelineRestartsAGroupWhoseTweenReportsDone) {
  UIEventListener& panel = Panel();
  auto& object = scene.h.CreateObject("Icon", &panel.GetTransform());
  // Kept inactive until the tween's fields and the player's group are filled in, so activation
  // starts with the complete setup.
  object.SetActive(false);
  auto& anim = object.AddComponent<TweenAnimation>();
  anim.animationType = TweenAnimationType_My::LocalMove;
  anim.target = &object.GetTransform();
  anim.endValueV3 = {10, 0, 0};
  anim.duration = 0.3f;
  anim.id = "show";
  anim.IsCallLuaOnComplete = true;
  auto& silent = scene.h.CreateObject("Quiet", &panel.GetTransform()).AddComponent<TweenAnimation>();
  auto& player = panel.GetSceneObject().AddComponent<TweenGroupPlayer>();
  // The group and the tween share the name "show". The player is asked for it by that name, and
  // the tween reports it as its id.
  player.AllGroups.push_back(TweenGroup("show", {engine::Handle<TweenAnimation>(&anim)}));
  object.SetActive(true);
  panel.RegisterHandler();
  EXPECT_TRUE(anim.OnComplete2Lua);
  EXPECT_FALSE(silent.OnComplete2Lua);  // only tweens that ask report
  // Longer than the 0.3 s duration, so the tween started by the activation has finished and
  // reported once.
  scene.h.StepSeconds(0.5f);
  EXPECT_EQ(Calls(), "OnTweenDone Icon show");  // not gated: the gate is still closed

  SetGlobal("listener", &panel);
  SetGlobal("player", &player);
  // A started event returns an id above zero. Without a player nothing is scheduled and the result
  // is -1.
  Run("note(tostring(listener:AddEvt_PlayDotween('k', 0.2, player, 'show') > 0))"
      " note(listener:AddEvt_PlayDotween('k', 0.2, nil, 'show'))");
  EXPECT_EQ(Calls(), "true\n-1");
  // The event fires at 0.2 s, so after 0.3 s the restarted tween is about 0.1 s into its 0.3 s and
  // x is back below 10. The next 0.4 s carry it past its end at 0.5 s, giving exactly one more
  // report.
  scene.h.StepSeconds(0.3f);
  EXPECT_LT(object.GetTransform().LocalPosition().x, 10.0f);
  scene.h.StepSeconds(0.4f);
  EXPECT_EQ(Calls(), "OnTweenDone Icon show");
  // The same adder under the other name the scripts know it by.
  Run("note(tostring(listener:AddEvt_PlayTween('k', 0.2, player, 'show') > 0))"
      " note(listener:AddEvt_PlayTween('k', 0.2, nil, 'show'))");
  EXPECT_EQ(Calls(), "true\n-1");
  // A single step covers the whole 0.2 s delay and the 0.3 s tween.
  scene.h.StepSeconds(0.7f);
  EXPECT_EQ(Calls(), "OnTweenDone Icon show");
  Run("player:FindAndDoKill('anything')");
  EXPECT_FALSE(anim.tween);
  panel.RemoveHandler();
  EXPECT_FALSE(anim.OnComplete2Lua);
}

TEST_F(WidgetBindingTest, AHealthBarRegisteredByKindReportsItsFollowFromLua) {
  UIEventListener& panel = Panel();
  panel.RegisterHandler();
  auto& object = scene.h.CreateObject("Hp", &panel.GetTransform());
  object.SetActive(false);
  auto& bar = object.AddComponent<GBlood>();
  // The flag and both images are set while the object is inactive, so the bar has them by the time
  // it is activated.
  bar._UseFilled = true;
  bar._FrontImg = scene.Box("Front", {0, 0}, {100, 10}, &object).GetComponent<ui::Image>();
  bar._BackImg = scene.Box("Back", {0, 0}, {100, 10}, &object).GetComponent<ui::Image>();
  object.SetActive(true);
  panel.RegisterSingleObjHandler(&panel.GetSceneObject(), ClassId("GBlood"), true);
  SetGlobal("bar", &bar);
  // The front image shows 0.5 with no frame stepped, while the back image is checked only after
  // 0.4 s. The bar reports through OnTweenDone with its class name as the id, and again the gate
  // was never opened.
  Run("bar:SetParam(0.1, 0.2) bar:SetValue(0.5)");
  EXPECT_FLOAT_EQ(bar._FrontImg->FillAmount(), 0.5f);
  scene.h.StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(bar._BackImg->FillAmount(), 0.5f);
  EXPECT_EQ(Calls(), "OnTweenDone Hp GBlood");
}

TEST_F(WidgetBindingTest, TheHudFollowShowsItsTuningAndItsTargetToLua) {
  CHUDFollowTarget::RegisterType();
  auto& object = scene.h.CreateObject("Plate", &Panel().GetTransform());
  auto& follow = object.AddComponent<CHUDFollowTarget>();
  auto& target = scene.h.CreateObject("Hero");
  SetGlobal("follow", &follow);
  SetGlobal("hero", &target);
  struct Case {
    const char* name;
    float value;
  };
  const Case cases[] = {
      {"UI_NORMAL_DIST", CHUDFollowTarget::UI_NORMAL_DIST},
      {"UI_CULL_NEAR_DIST", CHUDFollowTarget::UI_CULL_NEAR_DIST},
      {"UI_CULL_FAR_DIST", CHUDFollowTarget::UI_CULL_FAR_DIST},
      {"UI_ADD_SCALE", CHUDFollowTarget::UI_ADD_SCALE},
      {"UI_ADD_SCALE_NEAR_DIST", CHUDFollowTarget::UI_ADD_SCALE_NEAR_DIST},
      {"UI_ADD_SCALE_FAR_DIST", CHUDFollowTarget::UI_ADD_SCALE_FAR_DIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    // Three checks for each constant: the instance and the class table give the same value, that
    // value matches the C++ one, and assigning to it raises an error, so pcall gives false.
    Run("note(tostring(follow." + name + " == CHUDFollowTarget." + name + "))"
        " note(string.format('%.4f', follow." + name + "))"
        " note(tostring(pcall(function() follow." + name + " = 1 end)))");
    char expected[32];
    // Formatted exactly as the script does it, since the comparison is between texts and not
    // between floats.
    std::snprintf(expected, sizeof expected, "%.4f", static_cast<double>(c.value));
    EXPECT_EQ(Calls(), std::string("true\n") + expected + "\nfalse");
  }
  // Unlike the constants, these two fields can be written. The target is read back in Lua by name
  // and in C++ by address, which shows that both sides refer to the same object.
  Run("follow.FollowTarget = hero follow.Offset = Vector3.New(0, 2, 0) note(follow.FollowTarget.name)");
  EXPECT_EQ(Calls(), "Hero");
  EXPECT_EQ(follow.FollowTarget.Get(), &target);
  EXPECT_EQ(follow.Offset, glm::vec3(0, 2, 0));
}

}  // namespace
}  // namespace client::test
