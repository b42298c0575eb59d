// The GameUtil panel functions called from Lua: the refusal texts, the sorting shift, hiding, the
// validation forms and single-control registration.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "core/scene/CEngineUtil.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "scripting/BoundClasses.h"
#include "ui/GIACanvFixer.h"
#include "ui/GameUtilUi.h"
#include "ui/UiServices.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Runs the panel rows from Lua and checks their effect on canvases, layers, raycasters, input
// fields, sliders and scroll areas. The fixture turns the row list into a global table named
// GameUtil, and each test publishes its own objects beside it. Results are read from the
// components, from the logged text, or from Calls(), which returns what the scripts noted. Tests
// may replace the static hooks in UiServices, so TearDown resets them before the base fixture is
// taken down.
class GameUtilUiTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    lua_newtable(L);
    for (const LuaMethod& row : GameUtilUi::Rows()) {
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
  }
  // A hook can hold a lambda that captures a test's local variable by reference. That variable is
  // gone once the test body ends, so the hook has to be dropped before anything else could call
  // it.
  void TearDown() override {
    UiServices::Reset();
    PanelTest::TearDown();
  }
  void Global(const char* name, engine::SceneObject* object) {
    LuaStack<engine::SceneObject*>::Push(L, object);
    lua_setglobal(L, name);
  }
};

TEST_F(GameUtilUiTest, RefusalsAreLoggedWithTheirTexts) {
  Global("bare", &scene.h.CreateObject("Bare"));
  struct Case { const char* call; const char* text; };
  // Wrong values and wrong shapes have separate texts. RegisterTip(nil) has the right shape and
  // reports that it failed, while RegisterTip(1) matches no accepted shape and reports the
  // argument count. SetUIAllowDrag makes the same distinction between 5 and nil.
  const Case cases[] = {
      {"GameUtil.SetPanelSortingLayerOrder(nil, 1, 2)", "the SceneObject param to method SetPanelSortingOrder is null. "},
      {"GameUtil.MovePanelSortingOrder(nil, 1)", "the SceneObject param to method MovePanelSortingOrder is null. "},
      {"r = GameUtil.GetPanelSortingOrder(nil)", "the SceneObject param to method GetPanelSortingOrder is null. "},
      {"r = GameUtil.GetPanelSortingLayer(bare)", "cannot find any canvas component on this SceneObject."},
      {"GameUtil.SetupUISorting(bare, 'x', 1)", "SetupUISorting: params must be SceneObject, int, int"},
      {"GameUtil.SetupUISorting(nil, 1, 1)", "SetupUISorting: SceneObject is null"},
      {"GameUtil.SetupUISorting(bare, 1, 1)", "SetupUISorting: InteractableUIHolder not found at Bare"},
      {"GameUtil.HidePanel(nil, true)", "HidePanel: param 1 must be SceneObject"},
      {"GameUtil.EnableReversedRaycast(bare)", "EnableReversedRaycast: SceneObject has no GraphicRaycaster component"},
      {"GameUtil.SetCanvasGroupAlpha(bare, 0.5)", "SetCanvasGroupAlpha: SceneObject has no CanvasGroup component"},
      {"GameUtil.SetShowHeadInfo(1)", "SetShowHeadInfo: Input Params have correct !"},
      {"GameUtil.EnableMeshModifier(bare)", "EnableMeshModifier: Input Params have correct !"},
      {"GameUtil.RegisterUIEventHandler(bare, nil, 1)", "One of RegisterClickEvent's params is null"},
      {"GameUtil.RegisterUIEventHandler(bare, bare, 1)", "Can NOT Register ClickEvent to a panel without UIEventListener"},
      {"GameUtil.SetInputFieldValidation(bare, 0)", "SetInputFieldValidation: params 1 is null"},
      {"GameUtil.RegisterTip(nil)", "RegisterTip failed."},
      {"GameUtil.UnregisterTip(nil)", "UnregisterTip failed."},
      {"GameUtil.RegisterUIEventHandler(bare, bare)", "invalid arguments to method: GameUtilWrap.RegisterClickEvent count: 2"},
      {"GameUtil.RegisterTip(1)", "invalid arguments to method: GameUtilWrap.RegisterTip(SceneObject, LuaFunction) count: 1"},
      {"GameUtil.UnregisterTip()", "invalid arguments to method: GameUtilWrap.UnregisterTip(SceneObject, LuaFunction) count: 0"},
      {"GameUtil.SetUIAllowDrag(5)", "SetUIAllowDrag: param 1 must be SceneObject"},
      {"GameUtil.SetUIAllowDrag(nil)", "SetUIAllowDrag: SceneObject is null"},
      {"GameUtil.SetAllTogglesOff(bare)", "SetAllTogglesOff: SceneObject has no ToggleGroup"},
      {"GameUtil.AdjustDropdownRect(nil, 3)", "AdjustDropdownRect: param 1 must be Object"},
      {"GameUtil.SetDropdownValue(bare, 3)", "SetDropdownValue: SceneObject does't hava Dropdown"},
  };
  for (const Case& c : cases) {
    // Without this, a text logged by an earlier row could satisfy a later one.
    logged.clear();
    Run(c.call);
    EXPECT_NE(logged.find(c.text), std::string::npos) << c.call << "\n" << logged;
  }
  // A refused GetPanelSortingOrder still returns a number, -1, so a script that goes on
  // calculating does not meet nil. The size is asserted first because both values are then read by
  // index.
  const auto order = mgr->DoString("return GameUtil.GetPanelSortingOrder(bare), GameUtil.Num2SortingLayerID(0)");
  ASSERT_TRUE(order && order->size() == 2);
  EXPECT_EQ(std::get<double>((*order)[0]), -1);
  EXPECT_EQ(std::get<double>((*order)[1]), 0);
}

// The shift has to reach canvases that exist as well as orders still held for an inactive object.
// Four children of differing state cover this: two canvases with an order of their own, one
// inactive object without a canvas, and one canvas that does not override its parent.
TEST_F(GameUtilUiTest, MovePanelSortingShiftsCanvasesAndWaitingOrders) {
  auto& panel = scene.h.CreateObject("Panel_Bag", &scene.canvas->GetTransform());
  auto& own = panel.AddComponent<ui::Canvas>();
  auto& pop = scene.h.CreateObject("Pop", &panel.GetTransform());
  auto& popCanvas = pop.AddComponent<ui::Canvas>();
  auto& hidden = scene.h.CreateObject("Hidden", &panel.GetTransform());
  // Must be inactive before its order is set below. In that state the order is kept in a
  // GIACanvFixer, and the canvas is looked at only after activation.
  hidden.SetActive(false);
  auto& plain = scene.h.CreateObject("Plain", &panel.GetTransform()).AddComponent<ui::Canvas>();
  Global("panel", &panel);
  Global("pop", &pop);
  Global("hidden", &hidden);
  Run("GameUtil.SetPanelSortingLayerOrder(panel, 0, 10) GameUtil.SetPanelSortingLayerOrder(pop, 0, 12)"
      " GameUtil.SetPanelSortingLayerOrder(hidden, 0, 14)");
  EXPECT_EQ(hidden.GetComponent<GIACanvFixer>()->SOrder, 14);
  // The move is relative and adds up: two shifts of 5 take 10 to 20, 12 to 22 and the waiting 14
  // to 24.
  Run("GameUtil.MovePanelSortingOrder(panel, 5) GameUtil.MovePanelSortingOrder(panel, 5)");
  EXPECT_EQ(own.SortingOrder(), 20);
  EXPECT_EQ(popCanvas.SortingOrder(), 22);
  EXPECT_EQ(hidden.GetComponent<GIACanvFixer>()->SOrder, 24);
  EXPECT_FALSE(plain.OverrideSorting());  // not overriding: draws with its parent, untouched
  // Reading the order of an inactive object gives the waiting value, so scripts get the same
  // answer before and after it is shown.
  const auto read = mgr->DoString("return GameUtil.GetPanelSortingOrder(hidden)");
  EXPECT_EQ(std::get<double>(read->front()), 24);
  // Activation hands the waiting order to a real canvas, with both shifts included.
  hidden.SetActive(true);
  EXPECT_EQ(hidden.GetComponent<ui::Canvas>()->SortingOrder(), 24);
}

TEST_F(GameUtilUiTest, HidePanelRoundTripPutsEveryDescendantOnTheUiLayer) {
  auto& panel = scene.h.CreateObject("Panel_Bag", &scene.canvas->GetTransform());
  auto& child = scene.h.CreateObject("Child", &panel.GetTransform());
  // Starts on another layer than the UI one, so the end of the test can show that the old layer is
  // not remembered: after hiding and showing, this child is on Layer_UI.
  child.SetLayer(CEngineUtil::Layer_Default);
  auto& inner = scene.h.CreateObject("Inner", &child.GetTransform());
  // An inactive descendant must be visited too. Otherwise it would appear on its old layer if it
  // were activated while the panel is hidden.
  inner.SetActive(false);
  auto& raycaster = inner.AddComponent<ui::GraphicRaycaster>();
  Global("panel", &panel);
  Run("GameUtil.HidePanel(panel, true)");
  EXPECT_EQ(inner.Layer(), CEngineUtil::Layer_Invisible);
  EXPECT_FALSE(static_cast<engine::Component&>(raycaster).Enabled());
  // Hiding works through the layer and the raycasters, so the panel stays active. Code that tests
  // ActiveSelf cannot tell that it is hidden.
  EXPECT_TRUE(panel.ActiveSelf());
  Run("GameUtil.HidePanel(panel, false)");
  for (engine::SceneObject* o : {&panel, &child, &inner}) EXPECT_EQ(o->Layer(), CEngineUtil::Layer_UI) << o->Name();
  EXPECT_TRUE(static_cast<engine::Component&>(raycaster).Enabled());
}

TEST_F(GameUtilUiTest, ValidationFormsAndSingleRegistration) {
  auto& box = scene.Box("Input_Chat", {100, 100}, {50, 50});
  auto& field = box.AddComponent<ui::InputField>();
  field.SetLineType(ui::LineType::MultiLineNewline);
  Global("input", &box);
  // Stands in for the scripts' own validator. It notes its fourth argument and returns the code
  // unchanged, so the typed character is accepted.
  Run("function StdInputValidation(text, i, code, single) note(tostring(single)) return code end");
  Run("GameUtil.SetInputFieldValidation(input, 0)");
  // The field is activated before typing is fed to it. The noted "false" is the validator's last
  // argument, for a field whose line type was set to MultiLineNewline.
  field.ActivateInputField();
  field.ProcessTyping("a");
  EXPECT_EQ(Calls(), "false");
  // The same parameter takes a number or a function. 0 sends typing to StdInputValidation, 2
  // selects the integer content type, and a function makes the content type Custom.
  Run("GameUtil.SetInputFieldValidation(input, 2)");
  EXPECT_EQ(field.GetContentType(), ui::ContentType::IntegerNumber);
  // The returned number replaces the typed character. 97 is the code of 'a', so typing "xyz" gives
  // "aaa".
  Run("GameUtil.SetInputFieldValidation(input, function(text, i, code) return 97 end)");
  EXPECT_EQ(field.GetContentType(), ui::ContentType::Custom);
  field.SetText("");
  field.ProcessTyping("xyz");
  EXPECT_EQ(field.GetText(), "aaa");
  // Two ways of refusing a character: for 'a' the function returns a string where a code is
  // expected, and for 'b', code 98, it raises an error. Neither adds anything to the field, and
  // the error's text is logged.
  Run("GameUtil.SetInputFieldValidation(input, function(text, i, code) if code == 98 then error('no b') end return 'x' end)");
  field.SetText("");
  field.ProcessTyping("ab");
  EXPECT_EQ(field.GetText(), "");
  EXPECT_NE(logged.find("no b"), std::string::npos);

  UIEventListener& panel = Panel();
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  // The slider is created after RegisterHandler has run, so that call cannot have seen it. The
  // event below therefore depends on registering this one control.
  auto& slider = scene.Box("Slider_Vol", {300, 300}, {50, 50}, &panel.GetSceneObject()).AddComponent<ui::Slider>();
  // Raised before the value is set, so that 4 lies within the slider's range.
  slider.SetMaxValue(10);
  Global("panelObject", &panel.GetSceneObject());
  Global("slider", &slider.GetSceneObject());
  // The class id is looked up when the test runs and joined into the script, because a literal
  // number would tie the test to the current ids.
  Run("GameUtil.RegisterUIEventHandler(panelObject, slider, " +
      std::to_string(WrapClassID::GetClassId(BoundClasses::Get("Slider"))) + ")");
  slider.SetValue(4);
  EXPECT_EQ(Calls(), "OnSliderChanged Slider_Vol 4");

  std::vector<std::string> tips;
  // The row hands the tip to this replaceable hook. The vector is captured by reference, which
  // holds only until the test ends, when TearDown resets the hook.
  UiServices::RegisterTip = [&tips](engine::SceneObject& tip) { tips.push_back(tip.Name()); };
  Run("GameUtil.RegisterTip(panelObject)");
  EXPECT_EQ(tips, std::vector<std::string>{"Panel_Main"});
}

TEST_F(GameUtilUiTest, ScrollHelpersKeepTheHorizontalPosition) {
  auto& view = scene.Box("Scroll", {640, 360}, {200, 200});
  auto& content = scene.h.CreateObject("Content", &view.GetTransform());
  auto& rect = ui::EnsureRectTransform(content);
  rect.SetAnchoredPosition({30, 80});
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  scroll.SetContent(&rect);
  Global("scroll", &view);
  Run("GameUtil.SetScrollPositionZero(scroll) GameUtil.SetScrollEnabled(scroll, false)");
  // Only y goes back to 0. The x of 30 stays, so a sideways scroll is not lost.
  EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(30, 0));
  EXPECT_FALSE(scroll.Enabled());
}

}  // namespace
}  // namespace client::test
