// The GameUtil tween and cooldown rows and the GUI module, called from Lua on the fixed clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "PanelFixture.h"
#include "companions/ModelRotationComponent.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/GameUtilWidgets.h"
#include "ui/widgets/Images.h"
#include "ui/widgets/TweenComponent.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Drives tweens, fades, spinners, cooldowns and the GUI helpers from Lua and checks them as time
// is stepped. SetUp publishes two tables, GameUtil and GUI, and a helper that makes callbacks. A
// test starts an effect through a script, advances the scene by a known time, then compares
// component values and what the callbacks noted. Failures are checked through the log and, where a
// row asks the scripts for their stack, through a note left by OnTraceBack.
class GameUtilWidgetsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Both modules are row lists of the same type, so one lambda builds either table. It leaves
    // the Lua stack as it found it, since lua_setglobal pops the table.
    const auto table = [this](const char* name, std::span<const LuaMethod> rows) {
      lua_newtable(L);
      for (const LuaMethod& row : rows) {
        lua_pushcfunction(L, row.func);
        lua_setfield(L, -2, row.name);
      }
      lua_setglobal(L, name);
    };
    table("GameUtil", GameUtilWidgets::Rows());
    table("GUI", GUIWrap::Rows());
    // Makes a callback that notes the given word when called. Tests use a different word for each
    // callback, so the notes show which one ran, how often and in what order.
    Run("function counter(s) return function() note(s) end end");
  }
  engine::SceneObject& Global(const char* name, engine::SceneObject& object) {
    LuaStack<engine::SceneObject*>::Push(L, &object);
    lua_setglobal(L, name);
    return object;
  }
};

TEST_F(GameUtilWidgetsTest, RefusalsAreLoggedWithTheirTexts) {
  auto& bare = Global("bare", scene.h.CreateObject("Bare"));
  struct Case { const char* call; const char* text; };
  // Each row checks its object before doing anything else with it. The logged name can differ from
  // the Lua one: DoLoopRotate reports DoRotation, and DoLocalRotateQuaternion is written with
  // DOLocal in its text.
  const Case cases[] = {
      {"GameUtil.DoMove(nil, Vector3.New(1, 2, 3), 1, 1, 0, nil)", "GameUtil :: DoMove -> the SceneObject is null."},
      {"GameUtil.DoLocalMove(nil, Vector3.New(1, 2, 3), 1, 1, nil)", "GameUtil :: DoLocalMove -> the SceneObject is null."},
      {"GameUtil.DoLoopRotate(nil, Vector3.New(1, 2, 3), 1)", "GameUtil :: DoRotation -> the SceneObject is null."},
      {"GameUtil.DoScale(nil, Vector3.New(1, 2, 3), 1, 1, nil)", "GameUtil :: DoScale -> the SceneObject is null."},
      {"GameUtil.DoScaleFrom(nil, Vector3.New(1, 2, 3), 1, 1, nil)", "GameUtil :: DoScaleFrom -> the SceneObject is null."},
      {"GameUtil.DoAlpha(nil, 0, 1, nil)", "GameUtil :: DoAlpha -> the SceneObject is null."},
      {"GameUtil.DoKill(nil)", "GameUtil :: DoKill -> the SceneObject is null."},
      {"GameUtil.DoLocalRotateQuaternion(bare, 1)", "invalid arguments to method: GameUtilWrap.DOLocalRotateQuaternion count: 2"},
      {"GameUtil.AddCooldownComponent(nil, 0, 1000, nil, nil, false)", "AddCooldownComponent: param 1 must be SceneObject"},
      {"GameUtil.AddCooldownComponent(bare, 0, 1000, nil, nil, false)",
       "The SceneObject to AddCooldownComponent must have Image Component"},
      {"GUI.SetText(bare)", "invalid arguments to method: GameUtilWrap.SetText count: 1"},
  };
  for (const Case& c : cases) {
    logged.clear();
    Run(c.call);
    EXPECT_NE(logged.find(c.text), std::string::npos) << c.call << "\n" << logged;
  }
  // The refused calls that did get this object must not have left a tween component on it.
  EXPECT_EQ(bare.GetComponent<TweenComponent>(), nullptr);
  logged.clear();
  Run("GUI.SetRectTransformStretch(1, 2)");  // quiet
  EXPECT_EQ(logged, "");
}

TEST_F(GameUtilWidgetsTest, ATweenCallbackThatIsNoFunctionIsABadCallAndStartsNothing) {
  auto& bare = Global("bare", scene.h.CreateObject("Bare"));
  struct Case { const char* call; const char* text; };
  // Everything but the callback is valid here, so the callback alone causes the refusal. A nil
  // callback is accepted elsewhere in these tests, which is why the rows use a string, numbers, a
  // table and a boolean. The reported count includes the callback.
  const Case cases[] = {
      {"GameUtil.DoMove(bare, Vector3.New(1, 2, 3), 1, 1, 0, 'done')", "GameUtilWrap.DoMove count: 6"},
      {"GameUtil.DoLocalMove(bare, Vector3.New(1, 2, 3), 1, 1, 7)", "GameUtilWrap.DoLocalMove count: 5"},
      {"GameUtil.DoLocalRotateQuaternion(bare, Quaternion.New(0, 0, 0, 1), 1, 1, {})",
       "GameUtilWrap.DOLocalRotateQuaternion count: 5"},
      {"GameUtil.DoScale(bare, Vector3.New(1, 2, 3), 1, 1, true)", "GameUtilWrap.DoScale count: 5"},
      {"GameUtil.DoScaleFrom(bare, Vector3.New(1, 2, 3), 1, 1, 'x')", "GameUtilWrap.DoScaleFrom count: 5"},
      {"GameUtil.DoAlpha(bare, 0, 1, 0)", "GameUtilWrap.DoAlpha count: 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    logged.clear();
    Run(c.call);
    // Compares the whole log and not a part of it, so a second message would fail as well.
    EXPECT_EQ(logged, std::string("invalid arguments to method: ") + c.text + "\n");
  }
  EXPECT_EQ(bare.GetComponent<TweenComponent>(), nullptr) << "no tween was started";
}

TEST_F(GameUtilWidgetsTest, MovesCompleteOnceAndKilledOnesCallNothing) {
  auto& icon = Global("icon", scene.h.CreateObject("Icon"));
  Global("other", scene.h.CreateObject("Other"));
  // The first move lasts one second after a wait of 0.5, so it ends at 1.5. The second has no wait
  // and would end at 1.0 if it were left alone. The scale tween runs on the same object as the
  // first move, to show that both share one component.
  Run("GameUtil.DoMove(icon, Vector3.New(10, 0, 0), 1, 1, 0.5, counter('moved'))"
      " GameUtil.DoMove(other, Vector3.New(5, 0, 0), 1, 1, 0, counter('never'))"
      " GameUtil.DoScale(icon, Vector3.New(2, 2, 2), 1, 1, nil)");
  EXPECT_EQ(icon.GetComponents<TweenComponent>().size(), 1u);  // added once, then reused
  scene.h.StepSeconds(0.3f);
  Run("GameUtil.DoKill(other)");
  // The time is now 1.3. The killed move would have finished by now, and the delayed one has 0.2
  // left, so an empty list of calls proves both points.
  scene.h.StepSeconds(1.0f);
  EXPECT_EQ(Calls(), "");
  EXPECT_LT(icon.GetTransform().Position().x, 10.0f);
  // At 1.6 the delayed move is past its end. Reading Calls() also empties the list, so the later
  // empty result shows that the callback does not run a second time.
  scene.h.StepSeconds(0.3f);
  EXPECT_EQ(Calls(), "moved");
  EXPECT_FLOAT_EQ(icon.GetTransform().Position().x, 10.0f);
  scene.h.StepSeconds(1.0f);
  EXPECT_EQ(Calls(), "");

  // DoKill also takes the tweens an object's own code started on it, without a component.
  auto& plain = Global("plain", scene.h.CreateObject("Plain"));
  // This tween is started straight on the manager, with getter and setter that do nothing. Only
  // its target ties it to the object, and that is what DoKill has to search by.
  engine::tween::TweenManager::Of(scene.h.Engine())
      .To([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f)
      .SetTarget(engine::ObjectRef(&plain));
  Run("GameUtil.DoKill(plain)");
  EXPECT_FALSE(engine::tween::TweenManager::Of(scene.h.Engine()).IsTweening(engine::ObjectRef(&plain)));
}

TEST_F(GameUtilWidgetsTest, AlphaAndScaleFrom) {
  Global("bare", scene.h.CreateObject("Bare"));
  // The object has nothing with a colour. The callback still runs, and at once, with no time
  // stepped, so a script waiting for the end of a fade is not left hanging.
  Run("GameUtil.DoAlpha(bare, 0, 1, counter('nothing to fade'))");
  EXPECT_EQ(Calls(), "nothing to fade");
  auto& label = Global("label", scene.h.CreateObject("Label"));
  auto& text = label.AddComponent<ui::Text>();
  // A starting alpha other than 1 is needed to show that the fade ignores the current value.
  text.SetColor({1, 1, 1, 0.3f});
  Run("GameUtil.DoAlpha(label, 0, 1, counter('faded'))");
  EXPECT_FLOAT_EQ(text.Color().a, 1.0f);  // starts from opaque
  scene.h.StepSeconds(0.5f);
  // Halfway through a one second fade from 1 to 0. The tolerance is there because time advances in
  // whole frames and need not land exactly on the half.
  EXPECT_NEAR(text.Color().a, 0.5f, 0.05f);
  scene.h.StepSeconds(0.6f);
  EXPECT_EQ(Calls(), "faded");
  // A model fades through its own copy of the material, so others drawn with it stay opaque;
  // a killed fade calls nothing.
  auto shared = std::make_shared<engine::Material>("Stone", "Standard");
  // The alpha of 0.2 serves two checks: the fade must not start from it, and the shared material
  // must still have it afterwards.
  shared->SetVector("_Color", {0.5f, 0.5f, 0.5f, 0.2f});
  auto& model = Global("model", scene.h.CreateObject("Model"));
  auto& renderer = model.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  scene.h.CreateObject("Other").AddComponent<engine::MeshRenderer>().SetSharedMaterial(shared);
  Run("GameUtil.DoAlpha(model, 0, 1, counter('model faded'))");
  // An assertion, because the following checks read the renderer's material as its private copy
  // and would mean nothing if it were still the shared one.
  ASSERT_NE(renderer.SharedMaterial(), shared);
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(renderer.SharedMaterial()->GetVector("_Color")->a, 0.5f, 0.05f);
  // The fade touches the alpha alone, so the colour channels keep their exact values.
  EXPECT_EQ(renderer.SharedMaterial()->GetVector("_Color")->r, 0.5f);
  EXPECT_EQ(shared->GetVector("_Color")->a, 0.2f);
  const auto own = renderer.SharedMaterial();
  // Starts a second fade while the first is at about one half. The first one's callback is
  // expected not to run, as a replaced fade counts as stopped.
  Run("GameUtil.DoAlpha(model, 1, 1, counter('never'))");
  EXPECT_EQ(renderer.SharedMaterial(), own);  // one copy, not one per fade
  // Kills the second fade before any time has passed. The step that follows is longer than the
  // whole fade, so a surviving callback would have had time to run.
  model.GetComponent<TweenComponent>()->DoKillAlpha();
  scene.h.StepSeconds(1.2f);
  EXPECT_EQ(Calls(), "");
  // The first fade had brought the alpha to about 0.5. It reads 1 because the second call put it
  // back to opaque before it was killed.
  EXPECT_FLOAT_EQ(own->GetVector("_Color")->a, 1.0f);

  auto& grow = Global("grow", scene.h.CreateObject("Grow"));
  // The given scale is the start, and the object's own scale is the end. It drops to 0 as soon as
  // the call returns, before any step, so the object is not seen at full size for a frame. After
  // 0.4 seconds the 0.3 second tween is over and the scale is 1 again.
  Run("GameUtil.DoScaleFrom(grow, Vector3.New(0, 0, 0), 0.3, 1, nil)");
  EXPECT_LT(grow.GetTransform().LocalScale().x, 0.01f);
  scene.h.StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(grow.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(GameUtilWidgetsTest, EnableRotateKeepsOneSpinnerAndDisablingRemovesIt) {
  auto& mount = Global("mount", scene.h.CreateObject("Mount"));
  // Counts the components afresh on each call, because the steps below add and remove them.
  const auto spinners = [&] { return mount.GetComponents<ModelRotationComponent>().size(); };
  struct Step { const char* call; std::size_t spinners; };
  // The steps build on each other: each begins with the spinners the one before it left. Inserting
  // or moving a step changes the counts expected after it.
  const Step steps[] = {
      {"GameUtil.EnableRotate(mount)", 1},  // one argument enables
      {"GameUtil.EnableRotate(mount, true)", 1},
      {"GameUtil.EnableRotate(mount, false)", 0},
      {"GameUtil.EnableRotate(mount, false)", 0},  // nothing to remove
      // Off and on again within one frame leaves a live one behind.
      {"GameUtil.EnableRotate(mount, false) GameUtil.EnableRotate(mount, true)", 1},
      {"GameUtil.EnableRotate(nil) GameUtil.EnableRotate(nil, false)", 1},  // quietly nothing
  };
  for (const Step& step : steps) {
    Run(step.call);
    // A removal and a new request can fall into the same frame, so the count is taken after the
    // frame has run and not straight after the call.
    scene.h.Step();
    EXPECT_EQ(spinners(), step.spinners) << step.call;
  }
  EXPECT_EQ(logged, "");
  auto* spinner = mount.GetComponent<ModelRotationComponent>();
  ASSERT_NE(spinner, nullptr);
  // The spinner left after switching off and on again must be a working one, not the one that was
  // being removed.
  EXPECT_TRUE(spinner->Enabled());

  // Wrong calls touch nothing: a shape no overload takes is logged, a number where the switch
  // goes is the getter's Lua error.
  struct Refusal { const char* call; const char* text; };
  const Refusal refusals[] = {
      {"GameUtil.EnableRotate(mount, 'off')", "invalid arguments to method: GameUtilWrap.EnableRotate count: 2"},
      {"GameUtil.EnableRotate()", "invalid arguments to method: GameUtilWrap.EnableRotate count: 0"},
      {"GameUtil.EnableRotate(mount, 0)", "bad argument #2 to 'EnableRotate' (boolean expected, got number)"},
  };
  for (const Refusal& r : refusals) {
    logged.clear();
    // A refusal can reach the test by two routes, as a logged line or as an exception from Run.
    // Both texts are joined for the comparison, so a row need not say which route it expects.
    std::string raised;
    try {
      Run(r.call);
    } catch (const std::exception& e) {
      raised = e.what();
    }
    EXPECT_NE((logged + raised).find(r.text), std::string::npos) << r.call << "\n" << logged << raised;
    // The count must still be one, so a refused call has neither removed the spinner nor added
    // another.
    EXPECT_EQ(spinners(), 1u) << r.call;
  }
}

TEST_F(GameUtilWidgetsTest, CooldownsCountDownAndEnd) {
  struct Case { double elapsed, total; bool reverse; float startFill; const char* calls; };
  // Times are in milliseconds. 6000 of 10000 leaves four seconds, so the label counts from 4 and
  // the fill starts at 0.4, the share left. In reverse it starts at 0.6, the share passed. With
  // 3000 of 3000 nothing is left, so no number is shown and the end callback is the single note.
  for (const Case c : {Case{6000, 10000, false, 0.4f, "4\n3\n2\n1\nend"}, Case{6000, 10000, true, 0.6f, "4\n3\n2\n1\nend"},
                       Case{3000, 3000, false, 0.0f, "end"}}) {
    auto& object = Global("img", scene.Box("Cd", {0, 0}, {10, 10}));
    // Begins inactive, because starting a cooldown is expected to show the object. The loop below
    // then uses its activity as the sign that the cooldown still runs.
    object.SetActive(false);
    auto& label = Global("label", scene.h.CreateObject("Label", &object.GetTransform()));
    auto& text = label.AddComponent<ui::Text>();
    const std::string call = "GameUtil.AddCooldownComponent(img, " + std::to_string(c.elapsed) + ", " +
                             std::to_string(c.total) + ", label, counter('end'), " + (c.reverse ? "true" : "false") + ")";
    Run(call);
    EXPECT_TRUE(object.ActiveSelf());
    scene.h.Step();
    // One frame of the cooldown has already passed, so the fill is compared with some tolerance.
    EXPECT_NEAR(object.GetComponent<ui::Image>()->FillAmount(), c.startFill, 0.02f) << call;
    std::string seen;
    // The frame limit ends the loop even if the cooldown fails to hide its object. The checks
    // after it then report the failure instead of the test hanging.
    for (int frame = 0; frame < 200 && object.ActiveSelf(); ++frame) {
      // A label text is recorded the first time it appears, since the same number stays on screen
      // for many frames. The search is for a substring, which is enough for single digits but
      // would miss a 1 after a 10.
      if (text.GetText() != "" && seen.find(text.GetText()) == std::string::npos) {
        seen += text.GetText() + "\n";
        // The label's numbers go into the same list as the end callback, so a single comparison
        // covers both the values and their order.
        Run("note('" + text.GetText() + "')");
      }
      scene.h.Step();
    }
    EXPECT_EQ(Calls(), c.calls) << call;
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FALSE(label.ActiveSelf());
  }
}

TEST_F(GameUtilWidgetsTest, GuiChores) {
  auto& title = Global("title", scene.h.CreateObject("Title"));
  auto& text = title.AddComponent<ui::Text>();
  auto& layout = title.AddComponent<ui::LayoutElement>();
  // Alpha is given on a scale of 0 to 255 and loses its fraction: 127.9 counts as 127, and 127 /
  // 255 is stored. The alignment 5 is MiddleRight.
  Run("GUI.SetText(title, 'Hello') GUI.SetAlpha(title, 127.9) GUI.SetTextAlignment(title, 5)");
  EXPECT_EQ(text.GetText(), "Hello");
  EXPECT_FLOAT_EQ(text.Color().a, 127.0f / 255.0f);
  EXPECT_EQ(text.Alignment(), ui::TextAnchor::MiddleRight);
  // The layout width follows the text up to the limit.
  Run("GUI.SetTextAndChangeLayout(title, 'Hi', 1000)");
  // One unit is added to the width that the text asks for.
  EXPECT_FLOAT_EQ(layout.PreferredWidth(), text.PreferredWidth() + 1.0f);
  // The longer text needs more than the limit, so the limit of 3 itself becomes the width.
  Run("GUI.SetTextAndChangeLayout(title, 'A much longer title', 3)");
  EXPECT_FLOAT_EQ(layout.PreferredWidth(), 3.0f);
  // A limit of 0 leaves the layout width as it was, and the 3 from the previous call remains.
  Run("GUI.SetTextAndChangeLayout(title, 'x', 0)");
  EXPECT_FLOAT_EQ(layout.PreferredWidth(), 3.0f);

  auto& drop = Global("drop", scene.h.CreateObject("Drop"));
  auto& dropdown = drop.AddComponent<ui::Dropdown>();
  // An option is already there, so the check for three entries also shows that the new list
  // replaces the old one and is not appended to it.
  dropdown.AddOptions({"old"});
  // The text is split at each comma, and the empty piece between two commas is kept as an option.
  // Dropping it would shift the index of those after it.
  Run("GUI.SetDropDownOption(drop, 'a,,b')");
  ASSERT_EQ(dropdown.Options().size(), 3u);
  EXPECT_EQ(dropdown.Options()[0].text, "a");
  EXPECT_EQ(dropdown.Options()[1].text, "");
  EXPECT_EQ(dropdown.Options()[2].text, "b");
  Run("note(tostring(GUI.GetChildFromTemplate(drop, 1)))");
  EXPECT_EQ(Calls(), "nil");

  auto& box = Global("box", scene.Box("Box", {0, 0}, {10, 10}));
  // Stretching puts the upper anchor at (1, 1) and clears the lower offset, so the box no longer
  // keeps the 10 x 10 size it was created with.
  Run("GUI.SetRectTransformStretch(box)");
  EXPECT_EQ(ui::EnsureRectTransform(box).AnchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(ui::EnsureRectTransform(box).OffsetMin(), glm::vec2(0, 0));
}

// Every failure of the GUI functions, each reported once with its text (or, for a warning, not at
// all), OnTraceBack called where the function asks the scripts for their stack, and nothing changed.
TEST_F(GameUtilWidgetsTest, GuiFailuresReportTheirTextsAndChangeNothing) {
  // Leaves a note when a row asks for the scripts' stack, which makes the request visible through
  // Calls().
  Run("function OnTraceBack() note('traceback') end");
  // The parent is there for the texts, several of which give an object's path, as in Root/Bare.
  auto& root = scene.h.CreateObject("Root");
  Global("bare", scene.h.CreateObject("Bare", &root.GetTransform()));
  auto& group = Global("group", scene.h.CreateObject("Group", &root.GetTransform()));
  group.AddComponent<ui::ToggleGroup>();
  auto& first = scene.h.CreateObject("First", &group.GetTransform()).AddComponent<ui::Toggle>();
  // Gives the group a child that exists but cannot be switched on. Children are counted from 1, so
  // index 2 finds this one, while 0 and 3 find none and get a different text.
  scene.h.CreateObject("Second", &group.GetTransform());  // no toggle
  first.SetIsOn(true);
  auto& drop = Global("drop", scene.h.CreateObject("Drop"));
  drop.AddComponent<ui::Dropdown>().AddOptions({"old"});
  auto& drop2 = Global("drop2", scene.h.CreateObject("Drop2"));
  drop2.AddComponent<ui::Dropdown>().AddOptions({"old"});
  // With an image group present, SetDropDownOption2 gets past its component checks and reaches the
  // ones for its two texts. The other dropdown lacks the group and stops earlier.
  drop2.AddComponent<GImageGroup>();
  struct Case {
    const char* call;
    const char* text;
    bool traceBack;
  };
  // The flag belongs to the single failure and not to the function: SetAlpha asks for the stack
  // when its object is nil, but not when the object has nothing to fade.
  const Case cases[] = {
      {"GUI.SetGroupToggleOn(nil, 1)", "SetGroupToggleOn: param 1 must be SceneObject", false},
      {"GUI.SetGroupToggleOn(bare, 1)", "SetGroupToggleOn: param 1 must have ToggleGroup component Root/Bare", false},
      {"GUI.SetGroupToggleOn(group, 3)", "SetGroupToggleOn: param 2 must be SceneObject", false},
      {"GUI.SetGroupToggleOn(group, 0)", "SetGroupToggleOn: param 2 must be SceneObject", false},
      {"GUI.SetGroupToggleOn(group, 2)", "SetGroupToggleOn: param 2 must have Toggle component Root/Group", false},
      {"GUI.SetText(nil, 'x')", "SetText: param 1 must be SceneObject", true},
      {"GUI.SetText(bare, 'x')", "SetText: param 1 must have text component", true},
      {"GUI.SetText(bare, 'x', 1)", "invalid arguments to method: GameUtilWrap.SetText count: 3", true},
      {"GUI.SetText(bare, {})", "invalid arguments to method: GameUtilWrap.SetText count: 2", true},
      {"GUI.SetTextAndChangeLayout(nil, 'x', 1)", "SetTextAndChangeLayout: param 1 must be SceneObject", false},
      {"GUI.SetTextAndChangeLayout(bare, 'x', 1)", "SetTextAndChangeLayout: param 1 must have text component", false},
      {"GUI.SetImageAndChangeLayout(nil, 1, 2)", "SetImageAndChangeLayout: param 1 must be SceneObject", false},
      {"GUI.SetImageAndChangeLayout(bare, 1, 2)", "SetImageAndChangeLayout: param 1 must have image component", false},
      {"GUI.SetTextColor(nil, Color.New(1, 0, 0, 1))", "SetTextColor: param 1 must be SceneObject", true},
      {"GUI.SetTextColor(bare, Color.New(1, 0, 0, 1))", "SetTextColor: param 2 must be color", false},
      {"GUI.SetAlpha(nil, 10)", "SetAlpha: param 1 must be SceneObject", true},
      {"GUI.SetAlpha(bare, 10)", "Failed to call SetAlpha", false},
      {"note(tostring(GUI.GetChildFromTemplate(nil, 1)))", "GetChildFromTemplate: param 1 must be SceneObject", false},
      {"note(tostring(GUI.GetChildFromTemplate(bare, 1)))", "GetChildFromTemplate: param 1 must have UITemplate component",
       false},
      {"GUI.SetDropDownOption(nil, 'a')", "GUIWrap :: SetDropDownOption: param 1 must be SceneObject", false},
      {"GUI.SetDropDownOption(bare, 'a')", "GUIWrap :: SetDropDownOption: there isnt a DropDown component on this SceneObject.",
       false},
      {"GUI.SetDropDownOption(drop, '')", "GUIWrap :: SetDropDownOption: param 2 IsNullOrEmpty.", false},
      {"GUI.SetDropDownOption(drop, nil)", "GUIWrap :: SetDropDownOption: param 2 IsNullOrEmpty.", false},
      {"GUI.SetDropDownOption2(nil, 'a', '0')", "GUIWrap :: SetDropDownOption2: param 1 must be SceneObject", false},
      {"GUI.SetDropDownOption2(bare, 'a', '0')",
       "GUIWrap :: SetDropDownOption2: there isnt a DropDown component on this SceneObject.", false},
      {"GUI.SetDropDownOption2(drop, 'a', '0')",
       "GUIWrap :: SetDropDownOption2: there isnt a ImageGroup component on this SceneObject.", false},
      {"GUI.SetDropDownOption2(drop2, '', '0')", "GUIWrap :: SetDropDownOption2: param 2 IsNullOrEmpty.", false},
      {"GUI.SetDropDownOption2(drop2, 'a', nil)", "GUIWrap :: SetDropDownOption2: param 3 IsNullOrEmpty.", false},
      {"GUI.SetTextAlignment(nil, 1)", "SetTextAlingment :: param 1 must be SceneObject", false},
      {"GUI.SetTextAlignment(bare, 1)", "SetTextAlingment :: param 1 must have text component", false},
      {"GUI.SetRectTransformStretch(nil)", "SetRectTransformStretch: param 1 must be SceneObject", false},
      {"GUI.SetRectTransformStretch(bare)", "SetRectTransformStretch: param 1 must have RectTransform component Root/Bare",
       false},
  };
  // The texts these functions report as warnings: the log facade drops them.
  const std::set<std::string_view> dropped = {
      "SetGroupToggleOn: param 1 must be SceneObject",
      "SetGroupToggleOn: param 1 must have ToggleGroup component Root/Bare",
      "SetGroupToggleOn: param 2 must be SceneObject",
      "SetGroupToggleOn: param 2 must have Toggle component Root/Group",
      "SetText: param 1 must be SceneObject",
      "SetText: param 1 must have text component",
      "SetTextAndChangeLayout: param 1 must be SceneObject",
      "SetTextAndChangeLayout: param 1 must have text component",
      "SetImageAndChangeLayout: param 1 must be SceneObject",
      "SetImageAndChangeLayout: param 1 must have image component",
      "GetChildFromTemplate: param 1 must be SceneObject",
      "GetChildFromTemplate: param 1 must have UITemplate component",
      "GUIWrap :: SetDropDownOption: param 1 must be SceneObject",
      "GUIWrap :: SetDropDownOption: there isnt a DropDown component on this SceneObject.",
      "GUIWrap :: SetDropDownOption: param 2 IsNullOrEmpty.",
      "GUIWrap :: SetDropDownOption2: param 1 must be SceneObject",
      "GUIWrap :: SetDropDownOption2: there isnt a DropDown component on this SceneObject.",
      "GUIWrap :: SetDropDownOption2: there isnt a ImageGroup component on this SceneObject.",
      "GUIWrap :: SetDropDownOption2: param 2 IsNullOrEmpty.",
      "GUIWrap :: SetDropDownOption2: param 3 IsNullOrEmpty.",
      "SetTextAlingment :: param 1 must be SceneObject",
      "SetTextAlingment :: param 1 must have text component",
      "SetRectTransformStretch: param 1 must be SceneObject",
      "SetRectTransformStretch: param 1 must have RectTransform component Root/Bare"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    logged.clear();
    Run(c.call);
    // A dropped text must leave the log completely empty, and any other must be there once,
    // followed by a line break. Extra messages fail in both cases.
    EXPECT_EQ(logged, dropped.contains(c.text) ? std::string() : std::string(c.text) + "\n");
    const std::string calls = Calls();
    const bool noted = std::string_view(c.call).starts_with("note(");
    // Rows that start with note( also print the returned value, so "nil" is expected from them. It
    // shows that the function came back with nil instead of raising an error.
    EXPECT_EQ(calls, std::string(c.traceBack ? "traceback" : "") + (noted ? (c.traceBack ? "\nnil" : "nil") : ""));
  }
  // The toggle was on before the group calls, and it must not have been changed by the indexes
  // that were refused.
  EXPECT_TRUE(first.IsOn());
  // The size is asserted before the first option is read, and the old entry must be left as the
  // one option, so a refused call has not cleared the list before checking its texts.
  ASSERT_EQ(drop.GetComponent<ui::Dropdown>()->Options().size(), 1u);
  EXPECT_EQ(drop.GetComponent<ui::Dropdown>()->Options()[0].text, "old");
  ASSERT_EQ(drop2.GetComponent<ui::Dropdown>()->Options().size(), 1u);
  EXPECT_EQ(drop2.GetComponent<ui::Dropdown>()->Options()[0].text, "old");
}

// The scripts' stack is asked for the same way everywhere: a failing OnTraceBack is logged as any
// named call's failure, and the failing row still reports its own text and goes on.
TEST_F(GameUtilWidgetsTest, AFailingTraceBackIsLoggedAndTheRowGoesOn) {
  // The note comes before the error, so the call is recorded although it fails. Level 0 keeps Lua
  // from putting a source position before the message, which lets the log be compared exactly.
  Run("function OnTraceBack() note('traceback') error('no stack today', 0) end");
  Global("bare", scene.h.CreateObject("Bare"));
  struct Case {
    const char* call;
    const char* logged;
  };
  // The order of the two logged lines differs by path. A wrong argument count reports its own text
  // first and then asks for the stack, while the nil check in SetAlpha asks first and reports
  // afterwards.
  const Case cases[] = {
      {"GUI.SetText(bare, 'x', 1); note('after')",
       "invalid arguments to method: GameUtilWrap.SetText count: 3\nLuaScriptException: no stack today\n"},
      {"GUI.SetAlpha(nil, 10); note('after')", "LuaScriptException: no stack today\nSetAlpha: param 1 must be SceneObject\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    logged.clear();
    Run(c.call);
    EXPECT_EQ(logged, c.logged);
    // The "after" comes from the same chunk as the failing call, so the error in OnTraceBack did
    // not stop the script that made the call.
    EXPECT_EQ(Calls(), "traceback\nafter");
  }
}

}  // namespace
}  // namespace client::test
