// The GameUtil rows over single widgets and the screens' feedback, called from Lua: their refusal
// texts, colours from tables and "r,g,b" texts, button states, the two-state look, panel controls
// by id, cooldown removal, countdown rings, slider tweens, the UI shake and the joystick direction.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include <unistd.h>

#include "PanelFixture.h"
#include "camera/input/Joystick.h"
#include "camera/shake/CameraShaker.h"
#include "engine/Resources.h"
#include "engine/physics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/GButton.h"
#include "ui/GNewBtnExpress.h"
#include "ui/GUILinkHolder.h"
#include "ui/GameUtilFeedback.h"
#include "ui/hud/HUDText.h"
#include "ui/hud/HUDTextMan.h"
#include "ui/widgets/Bars.h"
#include "ui/widgets/CooldownComponent.h"
#include "ui/widgets/TweenComponent.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Puts the GameUtil rows into a Lua table so that the tests call them by name, as scripts do. A
// test watches three things: the objects it built, the text gathered in logged, and the notes
// handed out by Calls(), which also empties them.
class GameUtilFeedbackTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The new table sits on top of the stack. Pushing a function moves it to index -2,
    // lua_setfield pops that function again, and lua_setglobal pops the table, so the stack ends
    // as it began.
    lua_newtable(L);
    for (const LuaMethod& row : GameUtilFeedback::Rows()) {
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
    // Some refusals also call this Lua global. The stub leaves a note, which lets a test tell a
    // refusal with a traceback from one without.
    Run("function OnTraceBack() note('traceback') end");
  }
  // Binds an object to a Lua global and hands it back, so that creating and naming can be done in
  // one expression.
  engine::SceneObject& Global(const char* name, engine::SceneObject& object) {
    LuaStack<engine::SceneObject*>::Push(L, &object);
    lua_setglobal(L, name);
    return object;
  }
  // The name serves twice: for the scene object, which can be searched by it, and for the Lua
  // global used in the call texts.
  engine::SceneObject& Make(const char* name) {
    auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    ui::EnsureRectTransform(object);
    return Global(name, object);
  }
  // The two numbers a call answers.
  std::pair<double, double> Two(const std::string& call) {
    // The added "return " makes the chunk hand its results back. Any answer but exactly two
    // numbers counts as a failure.
    const auto values = mgr->DoString("return " + call);
    if (!values || values->size() != 2 || !std::holds_alternative<double>((*values)[0]) ||
        !std::holds_alternative<double>((*values)[1])) {
      // ASSERT macros return nothing and cannot be used in a function with a result, so the
      // failure is added by hand. The NaN pair equals no number, so the caller's own comparison
      // fails too.
      ADD_FAILURE() << call << " did not answer two numbers";
      return {NAN, NAN};
    }
    return {std::get<double>((*values)[0]), std::get<double>((*values)[1])};
  }
};

TEST_F(GameUtilFeedbackTest, RefusalsAreLoggedWithTheirTexts) {
  // With a rect transform but no widget, this object passes the null checks and reaches the
  // refusals about a missing component.
  Make("bare");
  struct Case {
    const char* call;
    const char* text;
    bool traceback;
  };
  // The last field says whether the refusal also calls OnTraceBack. The count in an "invalid
  // arguments" text is the number of arguments passed, not the number wanted: DoKillSlider(1) has
  // the right count but the wrong type, and still reports count 1.
  const Case cases[] = {
      {"GameUtil.DoSlider(nil, 1, 1, 1, nil)", "GameUtil :: DoSlider -> the SceneObject is null.", false},
      {"GameUtil.DoSlider(bare)", "invalid arguments to method: GameUtilWrap.GameUtil :: DoSlider count: 1", false},
      {"GameUtil.DoKillSlider(nil)", "GameUtil :: DoKillSlider -> the SceneObject is null.", false},
      {"GameUtil.DoKillSlider(1)", "invalid arguments to method: GameUtilWrap.GameUtil :: DoKillSlider count: 1", false},
      {"GameUtil.ShowHUDText('', bare, 0)", "ShowHUDText: param 1 cannot be null or empty", false},
      {"GameUtil.ShowHUDText(nil, bare, 0)", "ShowHUDText: param 1 cannot be null or empty", false},
      {"GameUtil.ShowHUDText('12', nil, 0)", "ShowHUDText: param 2 must be SceneObject", true},
      {"GameUtil.SetButtonInteractable(nil, true)", "SetButtonInteractable: param 1 must be SceneObject", true},
      {"GameUtil.SetImageColor(nil, '1,2,3')", "SetImageColor: param 1 can not be null", false},
      {"GameUtil.SetImageColor(bare, '1,2,3')", "SetImageColor: param 1 has no Image Component", false},
      {"GameUtil.SetTextColor(nil, Color.New(1, 0, 0, 1))", "SetTextColor: param 1 must be Text", false},
      {"GameUtil.SetTextColor(bare, Color.New(1, 0, 0, 1))", "SetTextColor: param 1 must be Text", false},
      {"GameUtil.ChangeGradientBtmColor(nil, Color.New(1, 0, 0, 1))",
       "GameUtil :: ChangeGradientBtmColor -> the SceneObject is null.", false},
      {"GameUtil.ChangeGradientBtmColor(bare, Color.New(1, 0, 0, 1))",
       "GameUtil :: ChangeGradientBtmColor -> havn't GGradient component", false},
      {"GameUtil.SetBtnExpress(nil, true)", "GameUtil :: SetBtnExpress -> the SceneObject is null.", false},
      {"GameUtil.SetBtnExpress(bare, true)", "GameUtil :: SetBtnExpress -> the GNewBtnExpress component is null", false},
      {"GameUtil.SetBtnExpress(bare)", "invalid arguments to method: GameUtilWrap.SetBtnExpress count: 1", false},
      {"GameUtil.GetPanelUIObjectByID(nil, 1)", "GetPanelUIObjectByID: param 1 must be SceneObject", false},
      {"GameUtil.GetPanelUIObjectByID(bare, 1)", "GetPanelUIObjectByID's param 1 must have component GUILinkHolder", false},
      {"GameUtil.RemoveCooldownComponent(nil, nil)", "RemoveCooldownComponent: param 1 must be SceneObject", true},
      {"GameUtil.RemoveCooldownComponent(bare, nil)", "The SceneObject to RemoveCooldownComponent must have Image Component",
       false},
      {"GameUtil.SetCircleProgress(nil, 3)", "SetCircleProgress: param 1 must be SceneObject", true},
      {"GameUtil.SetCircleProgress(bare, 3)", "GCircleProgress Component cant be found!", false},
      {"GameUtil.ShakeUIScreen(1, 1, 0.1, 0.1, 1)", "error in ShakeUIScreen CameraShaker not found!", false},
  };
  // The texts these functions report as warnings: the log facade drops them.
  const std::set<std::string_view> dropped = {"GetPanelUIObjectByID: param 1 must be SceneObject",
                                              "GetPanelUIObjectByID's param 1 must have component GUILinkHolder",
                                              "error in ShakeUIScreen CameraShaker not found!"};
  for (const Case& c : cases) {
    // The log and the notes are both emptied before the call, otherwise the text or traceback of
    // an earlier row could satisfy this one.
    logged.clear();
    Calls();
    Run(c.call);
    // The expectation turns round for the dropped texts: these must not show up in the log, all
    // others must. The set holds string views, so the lookup compares characters and not pointers.
    EXPECT_EQ(logged.find(c.text) != std::string::npos, !dropped.contains(c.text)) << c.call << "\n" << logged;
    EXPECT_EQ(Calls(), c.traceback ? "traceback" : "") << c.call;
  }
  // The refused DoSlider(bare) must not leave a half-made tween behind on the object.
  EXPECT_EQ(scene.h.Engine().GetSceneManager().FindObject("bare")->GetComponent<TweenComponent>(), nullptr);
}

TEST_F(GameUtilFeedbackTest, ImageColoursFromTablesAndTexts) {
  auto& icon = Make("icon");
  auto& image = icon.AddComponent<ui::Image>();
  // Texts carry channels from 0 to 255, so 128 becomes 128/255 = 0.50196, within the tolerance
  // around 0.502. The text names no alpha, and the result is opaque.
  Run("GameUtil.SetImageColor(icon, '255,128,0')");
  EXPECT_NEAR(image.Color().r, 1.0f, 1e-6f);
  EXPECT_NEAR(image.Color().g, 0.502f, 1e-3f);
  EXPECT_NEAR(image.Color().b, 0.0f, 1e-6f);
  EXPECT_NEAR(image.Color().a, 1.0f, 1e-6f);
  // A colour table is taken as it is, alpha included. Its four values are exact in binary, which
  // allows the comparison without a tolerance. This colour is also what the refused texts below
  // must leave in place.
  Run("GameUtil.SetImageColor(icon, Color.New(0.25, 0.5, 0.75, 0.5))");
  EXPECT_EQ(image.Color(), glm::vec4(0.25f, 0.5f, 0.75f, 0.5f));

  // Texts that are not three numbers are refused and the colour stays.
  for (const char* bad : {"255,128", "", "a,b,c", "1,,2", "255;128;0", "12x,1,1"}) {
    logged.clear();
    // Two of these are near misses: "1,,2" does split into three parts, but the middle one is
    // empty, and "12x,1,1" starts with a number a lenient reader would accept.
    Run(std::string("GameUtil.SetImageColor(icon, '") + bad + "')");
    EXPECT_NE(logged.find("SetImageColor: param 2"), std::string::npos) << bad;
    EXPECT_EQ(image.Color(), glm::vec4(0.25f, 0.5f, 0.75f, 0.5f)) << bad;
  }
  // Spaces on either side of a number are allowed. 51/255 = 0.2, 102/255 = 0.4 and 153/255 = 0.6.
  EXPECT_EQ(GameUtilFeedback::ParseColourText(" 51, 102 ,153"), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // The fourth part is not read as alpha, which stays 1 and does not become 7/255.
  EXPECT_EQ(GameUtilFeedback::ParseColourText("0,0,255,7"), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "parts after three are left";

  auto& label = Make("label");
  auto& text = label.AddComponent<ui::Text>();
  // Alpha is taken from the table as well, so the text turns half transparent and not merely
  // green.
  Run("GameUtil.SetTextColor(label, Color.New(0, 1, 0, 0.5))");
  EXPECT_EQ(text.Color(), glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));

  auto& bar = Make("bar");
  bar.AddComponent<ui::Image>();
  auto& gradient = bar.AddComponent<GGradient>();
  // The colour goes into the gradient component beside the image; without that component the call
  // is refused, as the first test shows.
  Run("GameUtil.ChangeGradientBtmColor(bar, Color.New(0, 0, 1, 1))");
  EXPECT_EQ(gradient.bottomColor, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(GameUtilFeedbackTest, ButtonStatesAndLooks) {
  auto& both = Make("both");
  // Two controls share one object, and a single SetButtonInteractable call has to reach both of
  // them.
  auto& button = both.AddComponent<GButton>();
  auto& toggle = both.AddComponent<ui::Toggle>();
  Run("GameUtil.SetButtonInteractable(both, false)");
  EXPECT_FALSE(button.Interactable());
  EXPECT_FALSE(toggle.Interactable());
  Run("GameUtil.SetButtonInteractable(both, true)");
  EXPECT_TRUE(button.Interactable());
  EXPECT_TRUE(toggle.Interactable());

  // EnableButton is tried on both button types, the GButton here and the engine's own button on
  // the next object.
  Run("GameUtil.EnableButton(both, false)");
  EXPECT_FALSE(button.Interactable());
  auto& plain = Make("plain");
  auto& engineButton = plain.AddComponent<ui::Button>();
  Run("GameUtil.EnableButton(plain, false)");
  EXPECT_FALSE(engineButton.Interactable());
  Make("neither");
  logged.clear();
  // Unlike SetButtonInteractable, which logs a refusal with a traceback for nil, EnableButton
  // stays silent for nil and for an object without a button.
  Run("GameUtil.EnableButton(neither, false) GameUtil.EnableButton(nil, true)");
  EXPECT_EQ(logged, "") << "nothing to enable is no error";

  // The two-state look shows "off" for true and "on" for false.
  auto& look = Make("look");
  auto& mark = look.AddComponent<ui::Image>();
  auto& express = look.AddComponent<GNewBtnExpress>();
  // The entry ties a graphic to two colours. The first, red, is the one shown for false; the
  // second, blue, is shown for true.
  express.ChangeColors.push_back({engine::Handle<ui::Graphic>(&mark), {1, 0, 0, 1}, {0, 0, 1, 1}});
  Run("GameUtil.SetBtnExpress(look, true)");
  EXPECT_EQ(mark.Color(), glm::vec4(0, 0, 1, 1));
  Run("GameUtil.SetBtnExpress(look, false)");
  EXPECT_EQ(mark.Color(), glm::vec4(1, 0, 0, 1));
  logged.clear();
  // A string counts as true in Lua, so a plain truth test would turn the mark blue. The call is
  // refused instead, although its argument count is right, and the mark keeps the red of the call
  // before.
  Run("GameUtil.SetBtnExpress(look, 'yes')");
  EXPECT_NE(logged.find("invalid arguments to method: GameUtilWrap.SetBtnExpress count: 2"), std::string::npos) << logged;
  EXPECT_EQ(mark.Color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(GameUtilFeedbackTest, PanelControlsCooldownsAndRings) {
  auto& panel = Make("panel");
  auto& bag = Make("Btn_Bag");
  auto& holder = panel.AddComponent<GUILinkHolder>();
  // The link holds a name, a handle to the control's rect transform and the id 4. The cast finds
  // its type because Make gave the object a rect transform.
  holder.Links.push_back({"Btn_Bag", engine::Handle<ui::RectTransform>(dynamic_cast<ui::RectTransform*>(&bag.GetTransform())), 4});
  // The results go into Lua globals because the next chunk reads them; locals would end with this
  // one.
  Run("found = GameUtil.GetPanelUIObjectByID(panel, 4) missing = GameUtil.GetPanelUIObjectByID(panel, 5)");
  // An unknown id answers nil, and joining nil to a string is an error in Lua, hence tostring.
  Run("note(found.name .. ' ' .. tostring(missing))");
  EXPECT_EQ(Calls(), "Btn_Bag nil");

  auto& icon = Make("icon");
  icon.AddComponent<ui::Image>();
  auto& label = Make("label");
  icon.AddComponent<CooldownComponent>();
  // The second object goes along with the icon: both are switched off, though the component is
  // taken from the icon.
  Run("GameUtil.RemoveCooldownComponent(icon, label)");
  // The checks wait for one step, so they do not demand that the component is gone before the call
  // returns.
  scene.h.Step();
  EXPECT_FALSE(icon.ActiveSelf());
  EXPECT_FALSE(label.ActiveSelf());
  EXPECT_EQ(icon.GetComponent<CooldownComponent>(), nullptr);

  auto& ring = Make("ring");
  // Switched off first, so that the check for an active ring proves the call turned it on.
  ring.SetActive(false);
  auto& progress = ring.AddComponent<GCircleProgress>();
  Run("GameUtil.SetCircleProgress(ring, 5)");
  EXPECT_TRUE(ring.ActiveSelf());
  // No step has run since the call, so the full five are still left.
  EXPECT_FLOAT_EQ(progress.Remaining(), 5.0f);
  auto& bare = Make("noRing");
  bare.SetActive(false);
  Run("GameUtil.SetCircleProgress(noRing, 5)");
  EXPECT_TRUE(bare.ActiveSelf()) << "activated before the ring is looked for";
}

TEST_F(GameUtilFeedbackTest, SliderTweensEndOnceAndStopWhenKilled) {
  auto& bar = Make("bar");
  auto& slider = bar.AddComponent<ui::Slider>();
  // The first number is the value to reach: 1 here, 0 in the second tween below.
  Run("GameUtil.DoSlider(bar, 1, 1, 1, function() note('full') end)");
  EXPECT_EQ(bar.GetComponents<TweenComponent>().size(), 1u);
  // Half a second into a one-second run. The wide band around 0.5 leaves room for the size of the
  // steps.
  scene.h.StepSeconds(0.5f);
  EXPECT_GT(slider.Value(), 0.3f);
  EXPECT_LT(slider.Value(), 0.7f);
  // 0.5 + 0.6 = 1.1 seconds is past the end, so the slider must stand exactly on its target, and
  // the single "full" shows that the completion ran once.
  scene.h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  EXPECT_EQ(Calls(), "full");
  Run("GameUtil.DoSlider(bar, 0, 1, 1, function() note('never') end)");
  // The tween is stopped after 0.3 of its one second, with the slider still on its way from 1 down
  // to 0.
  scene.h.StepSeconds(0.3f);
  Run("GameUtil.DoKillSlider(bar)");
  const float stopped = slider.Value();
  // Left alive, the tween would by now have run 1.3 seconds and reached its end. The value must
  // hold where it was killed, and the completion must not be called.
  scene.h.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(slider.Value(), stopped);
  EXPECT_EQ(Calls(), "");
}

TEST_F(GameUtilFeedbackTest, TheUiShakeRunsOnThePanelRoot) {
  auto& root = Make("PanelRoot");
  auto& shaker = root.AddComponent<Jolter::CameraShaker>();
  // The call takes no object, so the shaker is reached through this static pointer, which has to
  // be set first.
  Main::PanelRoot = &root.GetTransform();
  logged.clear();
  Run("GameUtil.ShakeUIScreen(2, 10, 0.1, 0.2, 0.5)");
  EXPECT_EQ(logged, "");
  const auto shakes = shaker.ShakeInstances();
  // A fatal check, because the next line reads the first entry.
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0].key, "ui");
}

TEST_F(GameUtilFeedbackTest, JoystickDirectionTurnsWithTheCamera) {
  Make("stick");
  logged.clear();
  // The stick object has no joystick either, yet nothing is logged: without a main camera the
  // answer is zero before a joystick is looked for.
  EXPECT_EQ(Two("GameUtil.GetJoystickAxis(stick)"), std::make_pair(0.0, 0.0)) << "no main camera";
  EXPECT_EQ(logged, "");

  auto& eye = scene.h.CreateObject("MainCamera");
  // With the camera in place, the same call gets further and reports the missing joystick.
  Main::Main3DCamera = &eye.AddComponent<engine::Camera>();
  Two("GameUtil.GetJoystickAxis(stick)");
  EXPECT_NE(logged.find("GetJoystickAxis's SceneObject must have Joystick Component"), std::string::npos) << logged;

  // The joystick sits on an object of its own, not on the one passed to the call. The cases below
  // still get their directions, so the argument need not carry it.
  auto& joystick = scene.h.CreateObject("Joystick", &scene.canvas->GetTransform()).AddComponent<Joystick>();
  struct Case {
    float yaw;        // the camera's turn about y, degrees
    float pitch;      // looking down, degrees: the ground direction stays the same
    glm::vec2 axis;   // the stick
    // The expected direction on the ground, along world x and z.
    double x, z;
  };
  // At yaw 90 the camera looks along +x and its right side points to -z, so stick up gives (1, 0)
  // and stick right gives (0, -1). At yaw 180 right is -x, so stick left gives (1, 0). The pitched
  // cases catch a forward vector that is not levelled: at pitch 40 its z would shrink to cos 40 =
  // 0.77.
  const Case cases[] = {
      {0, 0, {1, 0}, 1, 0},    {0, 0, {0, 1}, 0, 1},   {0, 40, {0, 1}, 0, 1},
      {90, 0, {0, 1}, 1, 0},   {90, 0, {1, 0}, 0, -1}, {180, 30, {-1, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    eye.GetTransform().SetEulerAngles({c.pitch, c.yaw, 0.0f});
    joystick.SetJoystickAxis(c.axis);
    const auto [x, z] = Two("GameUtil.GetJoystickAxis(stick)");
    EXPECT_NEAR(x, c.x, 1e-5) << c.yaw << " " << c.pitch;
    EXPECT_NEAR(z, c.z, 1e-5) << c.yaw << " " << c.pitch;
  }
  logged.clear();
  // Drops earlier notes, so that the traceback checked below belongs to the nil call.
  Calls();
  // Camera and joystick both exist by now, so the refusal comes from the argument alone. A refused
  // call still answers two zeros, which lets a script unpack the result.
  EXPECT_EQ(Two("GameUtil.GetJoystickAxis(nil)"), std::make_pair(0.0, 0.0));
  EXPECT_NE(logged.find("GetJoystickAxis: param 1 must be SceneObject"), std::string::npos) << logged;
  EXPECT_EQ(Calls(), "traceback");
  EXPECT_EQ(Two("GameUtil.GetJoystickAxis(stick, 1)"), std::make_pair(0.0, 0.0));
  EXPECT_NE(logged.find("invalid arguments to method: GameUtilWrap.GetJoystickAxis count: 2"), std::string::npos) << logged;
}

TEST_F(GameUtilFeedbackTest, FloatingTextRisesFromHalfTheTargetsHeight) {
  namespace fs = std::filesystem;
  // The process id keeps test programs that run side by side out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("feedback-hud-" + std::to_string(getpid()));
  fs::create_directories(root / "UI");
  fs::create_directories(root / "MotionConfig");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the resources are asked for it.
  std::ofstream(root / "UI/HUDText.json")
      << R"({"name": "HUDText", "transform": {"type": "RectTransform"}, "components": [{"type": "HUDText"}]})";
  std::ofstream(root / "MotionConfig/heal.json") << R"({"type": "GBMFontAndMotionTextModel", "record": {}})";
  scene.h.Engine().GetResources().SetRoot(root);
  auto& eye = scene.h.CreateObject("MainCamera");
  Main::Main3DCamera = &eye.AddComponent<engine::Camera>();
  auto& hud = Make("Panel_HUD");
  ui::EnsureRectTransform(hud).SetSizeDelta({1280.0f, 720.0f});
  // The layer is there before Init runs; the floating text is expected as its child.
  engine::SceneObject& layer = scene.h.CreateObject("Layer", &hud.GetTransform());
  auto& man = hud.AddComponent<HUDTextMan>();
  man.Init();

  // The hero's capsule stands two units tall: the text starts one unit up.
  auto& hero = Global("hero", scene.h.CreateObject("Hero"));
  hero.GetTransform().SetPosition({1.0f, 0.0f, 10.0f});
  // The capsule hangs on a child, so the height has to be found below the target object. Half of
  // height 2 is 1, which added to the hero's y of 0 gives the start point (1, 1, 10).
  auto& body = scene.h.CreateObject("Body", &hero.GetTransform()).AddComponent<engine::CapsuleCollider>();
  body.SetCenter({0.0f, 1.0f, 0.0f});
  body.SetHeight(2.0f);
  logged.clear();
  Run("GameUtil.ShowHUDText('+64', hero, 4)");
  EXPECT_EQ(logged, "");
  ASSERT_EQ(layer.GetTransform().ChildCount(), 1u);
  const engine::Transform& text = *layer.GetTransform().GetChild(0);
  ASSERT_NE(text.GetSceneObject().GetComponent<HUDText>(), nullptr);
  // The expected place comes from the manager's own mapping, so this checks the chosen world point
  // and not the projection.
  const glm::vec3 expected = man.TranslatePosToUIPos({1.0f, 1.0f, 10.0f});
  EXPECT_NEAR(text.LocalPosition().x, expected.x, 1e-3f);
  EXPECT_NEAR(text.LocalPosition().y, expected.y, 1e-3f);
  // Guards the two checks above: if the mapping ignored height, a text started at the hero's feet
  // would pass them too.
  EXPECT_GT(expected.y, man.TranslatePosToUIPos({1.0f, 0.0f, 10.0f}).y + 1.0f);

  EXPECT_TRUE(man.IsStyleCached(4));
  // Showing the text put style 4 into the cache, which gives the clearing something to remove.
  Run("GameUtil.ClearHUDTextFontCache()");
  EXPECT_FALSE(man.IsStyleCached(4));
  fs::remove_all(root);
}

}  // namespace
}  // namespace client::test
