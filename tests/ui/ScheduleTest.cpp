// The panel timeline on the fixed clock, and the standard input validation, through Lua.
#include <climits>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/InputField.h"
#include "scripting/LuaFunction.h"
#include "ui/GUISchedule.h"
#include "ui/UiServices.h"

namespace client::test {
namespace {

// Drives the timeline of delayed panel events and the character filter for text input, and checks
// what they did through notes written by Lua callbacks. A test adds events with a delay and an
// optional key, moves time on with Tick or by stepping the scene, then compares the text from
// Calls(), which also empties the notes, so each comparison sees just what ran since the last one.
// Event ids come from one count shared by all schedules, so setting it in a test affects every
// schedule. The input tests define a global Lua function and call the filter directly, then
// through fields on a registered panel.
class ScheduleTest : public PanelTest {
 protected:
  // Each call overwrites the global `_made`, so an earlier function stays reachable only through
  // the pointer returned for it. The text is pasted into a single-quoted Lua string, so it must
  // not contain a quote or a backslash.
  LuaFunctionPtr Note(const std::string& text) {
    Run("_made = function() note('" + text + "') end");
    lua_getglobal(L, "_made");
    LuaFunctionPtr made = LuaScriptMgr::GetLuaFunction(L, -1);
    lua_pop(L, 1);
    return made;
  }
};

TEST_F(ScheduleTest, DelaysKeysAndIds) {
  GUISchedule schedule;
  const std::optional<std::string> group("group");
  schedule.AddLuaCB(group, 0.0f, Note("zero"));
  schedule.AddLuaCB(std::nullopt, -1.0f, Note("negative"));
  const int later = schedule.AddLuaCB(group, 0.5f, Note("later"));
  schedule.AddLuaCB(group, 0.5f, Note("later too"));
  const int unkeyed = schedule.AddLuaCB(std::nullopt, 0.7f, Note("unkeyed"));
  // An event without a function or target is refused with -1 and leaves nothing behind, or the
  // count of 0 further down would fail.
  EXPECT_EQ(schedule.AddLuaCB(group, 0.0f, nullptr), -1);
  EXPECT_EQ(schedule.AddSetActive(group, 0.0f, nullptr, true), -1);
  EXPECT_EQ(schedule.AddPlayAnim(group, 0.0f, nullptr, "clip"), -1);

  // Zero and negative delays are both due on the first tick and run in the order they were added.
  // The 0.5 events have 0.4 left after it, which is exactly what the second tick supplies.
  schedule.Tick(0.1f);
  EXPECT_EQ(Calls(), "zero\nnegative");
  schedule.CloseEvent(later);
  schedule.CloseEvent(later);  // gone already: nothing
  schedule.Tick(0.4f);
  EXPECT_EQ(Calls(), "later too");
  schedule.AddLuaCB(std::nullopt, 5.0f, Note("unkeyed 2"));
  // Closing with no key takes every event that was added without one: here "unkeyed", with 0.2 of
  // its 0.7 left, and "unkeyed 2".
  schedule.CloseSchedule(std::nullopt);
  EXPECT_EQ(schedule.Count(), 0u);
  (void)unkeyed;

  // A second schedule never hands out an id of the first.
  GUISchedule other;
  const int a = schedule.AddPlaySound(group, 1.0f, "x");
  const int b = other.AddPlaySound(group, 1.0f, "x");
  EXPECT_NE(a, b);
  // After the largest id the count wraps, skipping -1 and 0.
  GUISchedule::SetLastId(INT_MAX);
  EXPECT_EQ(schedule.AddPlaySound(group, 1.0f, "x"), INT_MIN + 1);
  GUISchedule::SetLastId(-2);
  // From -2 the next two values would be -1, which means a refused event, and 0; both are passed
  // over, so the id is 1.
  EXPECT_EQ(schedule.AddPlaySound(group, 1.0f, "x"), 1);
}

TEST_F(ScheduleTest, EventsAddedOrClosedDuringATick) {
  UIEventListener& panel = Panel();
  GUISchedule& schedule = *panel.Schedule();
  // A callback that adds a zero-delay event sees it run in the same tick; one that clears the
  // schedule ends the rest.
  Run(R"(function AddFromLua() note('first') listener:AddEvt_LuaCB('k', 0, function() note('added') end) end)");
  lua_getglobal(L, "AddFromLua");
  LuaFunctionPtr adder = LuaScriptMgr::GetLuaFunction(L, -1);
  lua_pop(L, 1);
  // The Lua function looks up `listener` when it runs, not when it is defined, so setting the
  // global here, before the tick, is early enough.
  LuaStack<UIEventListener*>::Push(L, &panel);
  lua_setglobal(L, "listener");
  schedule.AddLuaCB(std::nullopt, 0.0f, adder);
  schedule.AddLuaCB(std::nullopt, 0.0f, Note("second"));
  schedule.Tick(0.0f);
  // The event added by the first callback goes behind those already waiting, so "second" runs
  // before "added" although both are due at once.
  EXPECT_EQ(Calls(), "first\nsecond\nadded");
  EXPECT_EQ(schedule.Count(), 0u);

  // A failing callback is logged and dropped; the tick goes on.
  Run("function Broken() error('timeline broke') end");
  lua_getglobal(L, "Broken");
  // The function must be wrapped while it is still on top of the Lua stack; the pop comes after.
  schedule.AddLuaCB(std::nullopt, 0.0f, LuaScriptMgr::GetLuaFunction(L, -1));
  lua_pop(L, 1);
  schedule.AddLuaCB(std::nullopt, 0.0f, Note("after"));
  schedule.Tick(0.0f);
  EXPECT_EQ(Calls(), "after");
  EXPECT_NE(logged.find("timeline broke"), std::string::npos) << logged;
  EXPECT_EQ(schedule.Count(), 0u);

  // Run, closed and cleared events let go of their functions at once.
  const int before = mgr->GetRegistryTableSize();
  // Three events are run by the tick and the one with a delay of 9 is dropped by Clear. `adder`
  // still holds its own function throughout, so it counts the same in both sizes.
  for (int i = 0; i < 3; ++i) schedule.AddLuaCB(std::nullopt, 0.0f, Note("held"));
  schedule.AddLuaCB(std::nullopt, 9.0f, Note("closed"));
  schedule.Tick(0.0f);
  schedule.Clear();
  Calls();
  EXPECT_EQ(mgr->GetRegistryTableSize(), before);
}

TEST_F(ScheduleTest, ThePanelTicksOnlyWhileActiveAndSkipsDeadTargets) {
  UIEventListener& panel = Panel();
  panel.EnableUIEvent(true);
  std::vector<std::string> sounds;
  // The hook is static and holds a reference to the local `sounds`, so it has to be reset before
  // this test returns.
  UiServices::Play2DAudio = [&sounds](const std::string& path) { sounds.push_back(path); };
  auto& target = scene.h.CreateObject("Target");
  auto& doomed = scene.h.CreateObject("Doomed");
  GUISchedule& schedule = *panel.Schedule();
  schedule.AddSetActive(std::nullopt, 0.5f, &target, false);
  schedule.AddSetActive(std::nullopt, 0.5f, &doomed, false);
  schedule.AddPlaySound(std::nullopt, 0.5f, "ui_open");
  // The target dies after its event was added. The sound was added behind that event, so hearing
  // it shows that a dead target does not stop the rest of the tick.
  engine::Object::DestroyImmediate(&doomed);
  panel.GetSceneObject().SetActive(false);
  // Thirty steps are more than the sixteen that later suffice for 0.5 seconds, so nothing
  // happening here means that the delay stands still while the panel is inactive.
  for (int i = 0; i < 30; ++i) scene.h.Step();
  EXPECT_TRUE(target.ActiveSelf());
  EXPECT_TRUE(sounds.empty());
  panel.GetSceneObject().SetActive(true);
  for (int i = 0; i < 16; ++i) scene.h.Step();
  EXPECT_FALSE(target.ActiveSelf());
  EXPECT_EQ(sounds, std::vector<std::string>{"ui_open"});
  UiServices::Reset();
}

TEST_F(ScheduleTest, PastTheLimitItStillRuns) {
  GUISchedule schedule;
  schedule.SetTag("Panel_Busy");
  // The shakes have no delay, so they all come due in the same tick as the callback added after
  // them. Neither the first 1000 events nor the next one may put a limit message in the log.
  for (int i = 0; i < 1000; ++i) schedule.AddShake(std::nullopt, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(logged.find("exceeds limit"), std::string::npos);
  schedule.AddLuaCB(std::nullopt, 0.0f, Note("1001st"));
  EXPECT_EQ(logged.find("Schedule on Panel_Busy exceeds limit: 999"), std::string::npos) << logged;
  schedule.Tick(0.0f);
  EXPECT_EQ(Calls(), "1001st");
}

TEST_F(ScheduleTest, StandardInputValidation) {
  // The samples include letters with and without case, a lone surrogate (0xD800) and a code point
  // with no character assigned (0x0378).
  struct Category { char32_t c; int expected; };
  for (const Category c : {Category{U'A', 0}, Category{U'a', 1}, Category{U'中', 4}, Category{U'1', 8}, Category{U' ', 11},
                           Category{0xD800, 16}, Category{U'$', 26}, Category{0x0378, 29}}) {
    EXPECT_EQ(UIEventListener::UnicodeCategoryOf(c.c), c.expected) << static_cast<int>(c.c);
  }
  // Absent: unchanged.
  EXPECT_EQ(UIEventListener::StdInputValidation("ab", 2, U'c', true), U'c');
  // Each branch stands for one kind of answer: 0 drops the character, a non-number keeps the typed
  // one, an error drops it, and 65 + 65536 comes out as 'A' because only the low 16 bits count.
  // Any other code moves up by one, so 'a' (97) becomes 'b' (98).
  Run(R"(function StdInputValidation(text, index, code, single, category)
      note(text .. " " .. index .. " " .. code .. " " .. tostring(single) .. " " .. category)
      if code == 120 then return 0 end
      if code == 121 then return "no" end
      if code == 122 then error("validator broke") end
      if code == 65 then return 65 + 65536 end
      return code + 1
    end)");
  struct Result { char32_t typed; char32_t inserted; };
  for (const Result r : {Result{U'a', U'b'}, Result{U'x', 0}, Result{U'y', U'y'}, Result{U'z', 0}, Result{U'A', U'A'}}) {
    EXPECT_EQ(UIEventListener::StdInputValidation("hi", 2, r.typed, false), r.inserted) << static_cast<int>(r.typed);
  }
  // The first 18 characters are the whole first note, 15 long, the line break and the start of the
  // second. They pin the order of the arguments, with 1 as the category of 'a'.
  EXPECT_EQ(Calls().substr(0, 18), "hi 2 97 false 1\nhi");
  EXPECT_NE(logged.find("validator broke"), std::string::npos);

  // A registered panel gives its standard fields the validation; other content types keep theirs.
  UIEventListener& panel = Panel();
  auto& standard = scene.Box("Input_Name", {100, 100}, {50, 50}, &panel.GetSceneObject()).AddComponent<engine::ui::InputField>();
  auto& pin = scene.Box("Input_Pin", {200, 100}, {50, 50}, &panel.GetSceneObject()).AddComponent<engine::ui::InputField>();
  // The content type is set before the panel registers its fields, since it decides whether a
  // field gets the validation.
  pin.SetContentType(engine::ui::ContentType::Pin);
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  standard.ActivateInputField();
  standard.ProcessTyping("ab");
  EXPECT_EQ(standard.GetText(), "bc");
  pin.ActivateInputField();
  pin.ProcessTyping("12");
  // With the Lua function applied the text would have been "23".
  EXPECT_EQ(pin.GetText(), "12");
}

}  // namespace
}  // namespace client::test
