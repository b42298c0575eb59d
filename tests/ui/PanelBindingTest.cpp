// A panel's controls reaching its Lua table: the gate, the click order, protected calls, the
// user check of toggles, single-control registration, re-registration and a panel destroyed
// under a kept callback, and a drop-down item picked by a tap.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "camera/input/NewStandaloneInputModule.h"
#include "scripting/BoundClasses.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/GNewBtnExpress.h"
#include "ui/UITemplate.h"
#include "ui/GButton.h"
#include "ui/InteractableUIHolder.h"
#include "ui/widgets/InputControls.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Each case builds a panel, wires its controls by registering them, opens the gate with
// EnableUIEvent, acts by a tap or a direct call, and compares Calls() with the expected lines.
// Calls() empties the list as it reads it, so a comparison covers just what happened since the
// previous read; dropping one read shifts its lines into the next expectation.
class PanelBindingTest : public PanelTest {
 protected:
  // The button becomes a child of the panel, so it has to be made before RegisterHandler to be
  // wired by it. The tests tap at the same coordinates they pass as `at`.
  GButton& Button(UIEventListener& panel, const char* name, glm::vec2 at) {
    return scene.Box(name, at, {100, 60}, &panel.GetSceneObject()).AddComponent<GButton>();
  }
  // RegisterSingleObjHandler chooses the wiring by this id, so the tests look it up by class name
  // and hold no numbers of their own.
  int ClassId(const char* name) { return WrapClassID::GetClassId(BoundClasses::Get(name)); }
};

TEST_F(PanelBindingTest, ClickReachesLuaInOrderOnlyOnceTheGateOpens) {
  UIEventListener& panel = Panel();
  GButton& bag = Button(panel, "Btn_Bag", {640, 360});
  panel.RegisterHandler();
  EXPECT_EQ(panel.PanelName(), "Panel_Main");

  // The button is wired but the gate is still closed, so the tap must leave no trace in Lua.
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "");

  panel.EnableUIEvent(true);
  scene.Tap({640, 360});
  // The order is part of the contract: the panel's "OnClick" with the control's name, the global
  // NotifyClick with the panel's name, then "OnClickGameObject" with the object itself.
  EXPECT_EQ(Calls(), "OnClick Btn_Bag\nNotifyClick Panel_Main\nOnClickGameObject Btn_Bag");
  EXPECT_EQ(scene.events->CurrentSelectedGameObject(), &bag.GetSceneObject());

  // A watched button repeats the click to the guide table with the same arguments.
  Run("Guide = {} function Guide:OnClick(name) note('Guide.OnClick ' .. name) end");
  lua_getglobal(L, "Guide");
  // luaL_ref pops the table that lua_getglobal pushed, which leaves the stack as it was, and
  // returns the registry key through which the guide table is found.
  Main::LuaGuideMan = luaL_ref(L, LUA_REGISTRYINDEX);
  // The object is registered twice on purpose: the guide still hears one click, and a single
  // UnregisterGuideObject is enough to silence it.
  panel.RegisterGuideObject(&bag.GetSceneObject());
  panel.RegisterGuideObject(&bag.GetSceneObject());
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "OnClick Btn_Bag\nNotifyClick Panel_Main\nOnClickGameObject Btn_Bag\nGuide.OnClick Btn_Bag");
  panel.UnregisterGuideObject(&bag.GetSceneObject());
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "OnClick Btn_Bag\nNotifyClick Panel_Main\nOnClickGameObject Btn_Bag");

  // A tap on the panel's empty space reaches the root, without the gate.
  panel.EnableUIEvent(false);
  scene.Box("Backdrop", {100, 100}, {50, 50}, &panel.GetSceneObject());
  scene.Tap({100, 100});
  // The backdrop has no button, so the root handles the tap. NotifyClick comes first here, unlike
  // on a button, where it follows the panel's own "OnClick".
  EXPECT_EQ(Calls(), "NotifyClick Panel_Main\nHandlePointerClick Backdrop");
}

// A server list authored as a maker's: its items are toggles over a background image with a
// label. A tap opens the list; a tap on an item picks it, closes the list and reaches "OnDropDown".
TEST_F(PanelBindingTest, APickedDropDownItemReachesLuaAndClosesTheList) {
  // The fixture's Panel table has no "OnDropDown", so this test adds one before anything can call
  // it.
  Run(R"(function Panel:OnDropDown(name, index) note("OnDropDown " .. name .. " " .. index) end)");
  std::string error;
  // The drop-down names its list by the object "Template", which is authored inactive. The label
  // is stretched over its item by anchors 0 to 1 with no extra size, and its raycastTarget is off
  // so that a tap on the text lands on the item's toggle.
  const auto made = engine::ObjectTemplate::Parse(R"({"name": "Drop_Server",
    "transform": {"type": "RectTransform", "fields": {"sizeDelta": [160, 40], "anchoredPosition": [300, 100]}},
    "components": [{"type": "Image"}, {"type": "GNewDropDown", "fields": {
      "template": {"component": "RectTransform", "object": "Template"}}}],
    "children": [{"name": "Template", "active": false,
      "transform": {"type": "RectTransform", "fields": {"sizeDelta": [160, 120], "anchoredPosition": [0, -80]}},
      "components": [{"type": "Image"}, {"type": "VerticalLayoutGroup"}],
      "children": [{"name": "Item", "transform": {"type": "RectTransform", "fields": {"sizeDelta": [160, 30]}},
        "components": [{"type": "Image"}, {"type": "Toggle"}],
        "children": [{"name": "Item Label",
          "transform": {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          "components": [{"type": "Text", "fields": {"raycastTarget": false}}]}]}]}]})",
                                                  error);
  ASSERT_TRUE(made) << error;
  UIEventListener& panel = Panel();
  engine::SceneObject& drop = made->Instantiate(scene.h.Engine(), &panel.GetTransform());
  auto* dropdown = drop.GetComponent<GNewDropDown>();
  ASSERT_NE(dropdown, nullptr);
  // The blank option in the middle keeps its place: "b" is still item 2 in the list and is
  // reported with index 2.
  dropdown->SetOptions({{"a", nullptr}, {"", nullptr}, {"b", nullptr}});
  panel.GetSceneObject().AddComponent<InteractableUIHolder>().Dropdowns.push_back(dropdown);
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  scene.h.Step();
  const auto centre = [](const engine::Transform& t) { return glm::vec2(t.Position()); };

  scene.Tap(centre(drop.GetTransform()));
  engine::Transform* list = drop.GetTransform().Find("Dropdown List");
  ASSERT_NE(list, nullptr) << "the tap opens the list";
  // A frame passes between opening and tapping so that the layout group can set the items apart.
  // Were they still stacked on one spot, the tap could pick the wrong one, which the comparison of
  // centres guards against.
  scene.h.Step();
  engine::Transform* item = list->Find("Item 2: b");
  ASSERT_NE(item, nullptr);
  EXPECT_NE(centre(*item), centre(*list->Find("Item 0: a"))) << "the items stand one below the other";
  scene.Tap(centre(*item));
  // The calls have not been read since the list was opened, so this also shows that the opening
  // tap noted nothing and that a pick sends no NotifyClick.
  EXPECT_EQ(Calls(), "OnDropDown Drop_Server 2");
  EXPECT_EQ(dropdown->Value(), 2);
  // The list is looked for one frame after the pick, because closing need not take effect within
  // the tap itself.
  scene.h.Step();
  EXPECT_EQ(drop.GetTransform().Find("Dropdown List"), nullptr) << "picking closes the list";
}

TEST_F(PanelBindingTest, CallFuncIsProtectedAndTakesUpToSixArguments) {
  // Count returns whether `self` is T, which proves that CallFunc passes the table as the first
  // argument on top of the listed ones. Inherited lives in the metatable's `__index` and not in T.
  Run(R"(T = {}
    function T:Count(...) note("Count " .. select('#', ...)) return self == T, select('#', ...) end
    function T:Fail() error("broken panel") end
    T.NotAFunction = 5
    Base = {} function Base:Inherited() note("Inherited") end
    setmetatable(T, {__index = Base}))");
  const LuaTablePtr t = Global("T");
  // With count 3, Count receives three numbers besides `self`, notes "Count 3" and returns true
  // and 3. With count 7 the result is empty, and the absence of "Count 7" below shows that the
  // function was not run at all.
  for (int count = 0; count <= 7; ++count) {
    const LuaValues args(static_cast<std::size_t>(count), LuaValue(1.0));
    const auto results = UIEventListener::CallFunc(t, "Count", args);
    if (count <= 6) {
      ASSERT_TRUE(results) << count;
      ASSERT_EQ(results->size(), 2u);
      EXPECT_EQ(std::get<bool>((*results)[0]), true);
      EXPECT_EQ(std::get<double>((*results)[1]), count);
    } else {
      EXPECT_FALSE(results);
    }
  }
  EXPECT_EQ(Calls(), "Count 0\nCount 1\nCount 2\nCount 3\nCount 4\nCount 5\nCount 6");

  // The flag starts as true so that the check proves CallFunc resets it. An empty result with the
  // flag false means there was nothing to call; with the flag true it means the call raised an
  // error.
  bool failed = true;
  EXPECT_FALSE(UIEventListener::CallFunc(t, "Missing", {}, &failed));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(UIEventListener::CallFunc(t, "NotAFunction", {}, &failed));
  EXPECT_FALSE(UIEventListener::CallFunc(nullptr, "Count", {}, &failed));
  EXPECT_FALSE(failed);
  // The lookup has to honour metatables, otherwise functions a panel inherits from a base table
  // could not be reached.
  UIEventListener::CallFunc(t, "Inherited", {});
  EXPECT_EQ(Calls(), "Inherited");
  // Neither the refused seventh argument nor a missing function, a non-function field or a null
  // table writes to the log; that is kept for calls that raise an error.
  EXPECT_TRUE(logged.empty()) << logged;

  EXPECT_FALSE(UIEventListener::CallFunc(t, "Fail", {}, &failed));
  EXPECT_TRUE(failed);
  EXPECT_NE(logged.find("LuaScriptException: "), std::string::npos) << logged;
  EXPECT_NE(logged.find("broken panel"), std::string::npos) << logged;
  EXPECT_NE(logged.find("traceback"), std::string::npos) << logged;

  // A failing "OnClick" skips the rest of that click, and the next click runs again.
  UIEventListener& panel = Panel();
  Button(panel, "Btn_Bag", {640, 360});
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  // The original function is kept in the global `Saved`, since the local `ok` is gone when this
  // chunk ends and a later chunk has to put it back.
  Run("local ok = Panel.OnClick  Panel.OnClick = function() error('click failed') end  Saved = ok");
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "");
  Run("Panel.OnClick = Saved");
  scene.Tap({640, 360});
  EXPECT_EQ(Calls(), "OnClick Btn_Bag\nNotifyClick Panel_Main\nOnClickGameObject Btn_Bag");
}

TEST_F(PanelBindingTest, OnlyTogglesTheUserChangedReachLua) {
  UIEventListener& panel = Panel();
  auto& object = scene.Box("Tog_Sound", {300, 300}, {60, 60}, &panel.GetSceneObject());
  auto& toggle = object.AddComponent<ui::Toggle>();
  // Its two-state look is tied to the toggle by the same registration, and survives the wiring.
  auto& look = object.AddComponent<GNewBtnExpress>();
  auto* image = object.GetComponent<ui::Image>();
  // The first colour is the look while the toggle is on and the second while it is off: green for
  // on, red for off.
  look.ChangeColors = {{image, glm::vec4(0, 1, 0, 1), glm::vec4(1, 0, 0, 1)}};
  panel.RegisterHandler();
  EXPECT_EQ(look.btnType, GNewBtnExpress::Type::Toggle);
  EXPECT_EQ(image->Color(), toggle.IsOn() ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1));
  panel.EnableUIEvent(true);
  // The gate is open, so the silence comes from the user check alone. This also flips the toggle,
  // which is why `before` is read afterwards.
  toggle.SetIsOn(!toggle.IsOn());
  EXPECT_EQ(Calls(), "");
  const bool before = toggle.IsOn();
  scene.Tap({300, 300});
  // If the toggle was on before the tap, Lua gets "OnToggle Tog_Sound false" and then NotifyClick.
  // A toggle sends no "OnClickGameObject".
  EXPECT_EQ(Calls(), std::string("OnToggle Tog_Sound ") + (before ? "false" : "true") + "\nNotifyClick Panel_Main");
  EXPECT_EQ(image->Color(), before ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
}

// Under the client's own input module a toggle's change is the user's only while a pointer of the
// frame is on the toggle: the toggle stays selected after the tap, yet switched by code it calls
// no script.
TEST_F(PanelBindingTest, UnderTheClientInputModuleOnlyAPointerOnTheToggleReachesLua) {
  engine::SceneObject& system = scene.events->GetSceneObject();
  // The scene's own module is switched off so that the client's becomes the current one; the cast
  // after the tap confirms it, as the rest of the test means nothing under the other module.
  system.GetComponent<ui::StandaloneInputModule>()->SetEnabled(false);
  system.AddComponent<NewStandaloneInputModule>();
  UIEventListener& panel = Panel();
  auto& object = scene.Box("Tog_Sound", {300, 300}, {60, 60}, &panel.GetSceneObject());
  auto& toggle = object.AddComponent<ui::Toggle>();
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  const bool before = toggle.IsOn();
  scene.Tap({300, 300});
  ASSERT_NE(dynamic_cast<NewStandaloneInputModule*>(scene.events->CurrentInputModule()), nullptr);
  EXPECT_EQ(Calls(), std::string("OnToggle Tog_Sound ") + (before ? "false" : "true") + "\nNotifyClick Panel_Main");
  ASSERT_EQ(scene.events->CurrentSelectedGameObject(), &object);
  // The toggle is still selected, but in this later frame no pointer is on it. A check that went
  // by the selection would take the following change for the user's.
  scene.h.Step();
  toggle.SetIsOn(!toggle.IsOn());
  EXPECT_EQ(Calls(), "");
  // A tap beside the toggle leaves it to code again.
  scene.Tap({600, 600});
  toggle.SetIsOn(!toggle.IsOn());
  EXPECT_EQ(Calls(), "");
}

// What is wired depends on the class id as much as on the recursion flag: the same flag stops at a
// client button, goes below an engine button, and reaches the sliders under an object. A null
// object or an unsupported class is logged.
TEST_F(PanelBindingTest, SingleObjectRegistrationByKind) {
  UIEventListener& panel = Panel();
  panel.RegisterHandler();  // names the panel; no control exists yet
  panel.EnableUIEvent(true);
  // A client button ignores recursion: the button below it stays unwired.
  GButton& outer = Button(panel, "Btn_Outer", {200, 200});
  auto& inner = scene.Box("Btn_Inner", {600, 200}, {60, 60}, &outer.GetSceneObject()).AddComponent<GButton>();
  panel.RegisterSingleObjHandler(&outer.GetSceneObject(), ClassId("GButton"), true);
  EXPECT_TRUE(outer.OnClick);
  EXPECT_FALSE(inner.OnClick);

  // An engine button with recursion also wires the client buttons below it.
  auto& group = scene.Box("Grp", {1000, 600}, {50, 50}, &panel.GetSceneObject());
  group.AddComponent<ui::Button>();
  auto& below = scene.Box("Btn_Below", {1100, 600}, {50, 50}, &group).AddComponent<GButton>();
  panel.RegisterSingleObjHandler(&group, ClassId("Button"), true);
  EXPECT_TRUE(below.OnClick);
  group.GetComponent<ui::Button>()->OnClick().Invoke();
  EXPECT_EQ(Calls(), "OnClick Grp\nNotifyClick Panel_Main\nOnClickGameObject Grp");

  // Three sliders under one object report once each, with their own names.
  auto& sliders = scene.Box("Sliders", {640, 500}, {10, 10}, &panel.GetSceneObject());
  ui::Slider* s[3] = {&sliders.AddComponent<ui::Slider>(),
                      &scene.Box("S2", {10, 10}, {5, 5}, &sliders).AddComponent<ui::Slider>(),
                      &scene.Box("S3", {10, 10}, {5, 5}, &sliders).AddComponent<ui::Slider>()};
  // The range is widened first so that the values 2 and 7 set below fit inside it.
  for (ui::Slider* slider : s) slider->SetMaxValue(10);
  panel.RegisterSingleObjHandler(&sliders, ClassId("Slider"), true);
  s[0]->SetValue(2);
  s[2]->SetValue(7);
  // S2 was not moved and is absent, and each line carries the name of the slider that changed, not
  // of the object that was registered.
  EXPECT_EQ(Calls(), "OnSliderChanged Sliders 2\nOnSliderChanged S3 7");

  panel.RegisterSingleObjHandler(nullptr, ClassId("Slider"), false);
  EXPECT_NE(logged.find("Cannot register event since the control object is null!"), std::string::npos);
  // Camera has a class id but is no kind of control, so the request is refused with a message that
  // ends in that id.
  panel.RegisterSingleObjHandler(&sliders, ClassId("Camera"), false);
  EXPECT_NE(logged.find("<RegisterUIEventHandler>WrapClassID not supported!" + std::to_string(ClassId("Camera"))),
            std::string::npos)
      << logged;
}

TEST_F(PanelBindingTest, RemoveHandlerKeepsAuthoredListenersAndRegisteringAgainRewires) {
  UIEventListener& panel = Panel();
  auto& object = scene.Box("Btn_Engine", {640, 360}, {100, 60}, &panel.GetSceneObject());
  auto& button = object.AddComponent<ui::Button>();
  // This stands for a listener authored on the button. ListenerCount does not include it: the
  // count below is 1 for the panel's listener alone, while GetPersistentEventCount reports this
  // one.
  button.OnClick().AddPersistentListener({"", "Toggle", "SetIsOn", false, true});
  auto& holder = panel.GetSceneObject().AddComponent<InteractableUIHolder>();
  holder.Buttons.emplace_back(&button);  // the holder lists it; the search would find it too
  panel.RegisterHandler();
  // Registering a second time must not stack listeners, and neither must a button that is found
  // both in the holder and by the search. Otherwise one click would reach Lua several times.
  panel.RegisterHandler();
  EXPECT_EQ(button.OnClick().ListenerCount(), 1);
  panel.EnableUIEvent(true);
  panel.RemoveHandler();
  EXPECT_FALSE(panel.HasRegistered());
  EXPECT_EQ(button.OnClick().ListenerCount(), 0);
  EXPECT_EQ(button.OnClick().GetPersistentEventCount(), 1);
  panel.RegisterHandler();
  EXPECT_EQ(button.OnClick().ListenerCount(), 1);
  // The gate was opened before RemoveHandler and is not opened again, so its state survives
  // removing and registering anew.
  button.OnClick().Invoke();
  EXPECT_NE(Calls().find("OnClick Btn_Engine"), std::string::npos);
}

TEST_F(PanelBindingTest, ACallbackKeptPastItsPanelCallsNothing) {
  UIEventListener& panel = Panel();
  // The button stands outside the panel, so it outlives the panel together with the callback the
  // panel gave it.
  auto& outside = scene.Box("Btn_Outside", {100, 100}, {50, 50});
  auto& button = outside.AddComponent<GButton>();
  // The gate is open, so the silence at the end is due to the destroyed panel and not to a closed
  // gate.
  panel.EnableUIEvent(true);
  panel.RegisterSingleObjHandler(&outside, ClassId("GButton"), false);
  engine::Object::Destroy(&panel.GetSceneObject());
  scene.h.Step();
  ASSERT_TRUE(button.OnClick);
  // The callback is still set and is tried both directly and through a tap. It must notice that
  // its panel is gone before using it.
  button.OnClick(&outside);
  scene.Tap({100, 100});
  EXPECT_EQ(Calls(), "");
}

// A click on the panel or on an object below it leaves the tip open. One on an object elsewhere,
// or on nothing at all (null), closes it. The handler is called directly, so neither registration
// nor the gate plays a part.
TEST_F(PanelBindingTest, TipClosesOnClicksOutsideThePanel) {
  UIEventListener& panel = Panel("Panel_Tip");
  auto& child = scene.Box("Inside", {10, 10}, {5, 5}, &panel.GetSceneObject());
  auto& other = scene.Box("Elsewhere", {10, 10}, {5, 5});
  panel.HandleClick4Tip(&child);
  panel.HandleClick4Tip(&panel.GetSceneObject());
  EXPECT_EQ(Calls(), "");
  panel.HandleClick4Tip(&other);
  panel.HandleClick4Tip(nullptr);
  EXPECT_EQ(Calls(), "CloseThisTip\nCloseThisTip");
}

TEST_F(PanelBindingTest, TemplateItemListCrossesAsACopyReadAndWrittenWhole) {
  auto& root = scene.h.CreateObject("Numbered");
  auto& numbered = root.AddComponent<UITemplate>();
  auto& a = ui::EnsureRectTransform(scene.h.CreateObject("A", &root.GetTransform()));
  auto& b = ui::EnsureRectTransform(scene.h.CreateObject("B", &root.GetTransform()));
  numbered.ItemList = {{1, &a}, {2, &b}};
  // Editing the copy leaves the component alone, so GetControl(5) gives nil until the list is
  // assigned. The assignment then yields the ids 2, 5 and 9 for B, A and no object. The last
  // assignment holds a plain number, so it raises an error and the three entries stay as they
  // were.
  Run(R"(local t = SceneObject.Find("Numbered"):GetComponent(47)
    local list = t.ItemList
    note(#list .. " " .. list[1].ID .. " " .. list[2].Object.gameObject.name)
    list[1].ID = 5
    note(tostring(t:GetControl(5)))
    t.ItemList = {list[2], list[1], {ID = 9}}
    note(t:GetLength() .. " " .. t:GetControl(5).name .. " " .. tostring(t:GetControl(9)))
    note(tostring(pcall(function() t.ItemList = {list[1], 3} end)) .. " " .. t:GetLength()))");
  EXPECT_EQ(Calls(), "2 1 B\nnil\n3 A nil\nfalse 3");
  EXPECT_EQ(numbered.GetControl(2), &b.GetSceneObject());
}

}  // namespace
}  // namespace client::test
