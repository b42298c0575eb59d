/*
 * Drives the in-game debugger window through the engine's GUI passes: tests queue a press, flip or
 * drag, step the harness, and then look at the controls drawn in the last pass as well as at the
 * debugger's own fields. Messages reach the debugger through the engine log, which it joins in
 * Start, so it must be stepped once before anything is logged. Quality settings, the main camera
 * handle and the script heap hooks live outside the harness, and the fixture puts them back after
 * each test. Tests that need another step length, a switched-off debugger or the sample app's
 * resources build a harness of their own.
 */
#include "diagnostics/GUIDebugger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Profiler.h"
#include "engine/physics/Camera.h"
#include "engine/render/QualitySettings.h"
#include "fx/post/PostProcessChain.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using engine::GuiColor;
using engine::GuiControl;
using engine::GuiControlKind;
using engine::GuiRect;
using engine::GuiTarget;

GuiTarget Button(std::string text) { return {GuiControlKind::Button, std::move(text), 0}; }
// The ordinal tells apart controls of the same kind and text; it is needed for the row toggles,
// which all have empty text.
GuiTarget Toggle(std::string text, int ordinal = 0) { return {GuiControlKind::Toggle, std::move(text), ordinal}; }
GuiTarget Label(std::string text) { return {GuiControlKind::Label, std::move(text), 0}; }

// The debugger in a scene of its own, driven through the engine's GUI passes as a developer's
// clicks would drive it.
class DebuggerTest : public ::testing::Test {
 protected:
  // Names and level are static, and the quality test overwrites both, so they are saved before
  // anything runs.
  void SetUp() override {
    savedNames_ = engine::QualitySettings::names;
    savedLevel_ = engine::QualitySettings::GetQualityLevel();
    debugger_ = &h_.CreateObject("Debugger").AddComponent<GUIDebugger>();
    h_.Step();  // Start joins the log
  }
  // The names go back before the level, which is an index into them. The heap hooks are registered
  // under this fixture's address and one captures a test's local counter by reference, so they
  // must not outlive the test.
  void TearDown() override {
    engine::QualitySettings::names = savedNames_;
    engine::QualitySettings::SetQualityLevel(savedLevel_);
    Main::Main3DCamera = engine::Handle<engine::Camera>();
    engine::Profiler::ClearScriptHeap(this);
  }

  engine::Gui& Gui() { return h_.Engine().GetGui(); }

  // The control of the last pass whose text starts with `prefix`.
  const GuiControl* Starting(GuiControlKind kind, const std::string& prefix) {
    // Needed for text that varies, such as the frame rate or the heap sizes. The result points
    // into the last pass, so the tests look it up again after stepping.
    for (const GuiControl& c : h_.Engine().GetGui().LastPass()) {
      if (c.kind == kind && c.text.starts_with(prefix)) return &c;
    }
    return nullptr;
  }
  const GuiControl* FpsButton() { return Starting(GuiControlKind::Button, "FPS:"); }
  bool Drawn(const GuiTarget& target) { return Gui().Find(target) != nullptr; }

  // Each answers the action in one pass and lets the next pass draw what it changed.
  void Press(const std::string& text) {
    // The first step lets the window answer the click. A text that no control carries stays
    // unanswered, and the assertion then names it. The second step redraws, so the caller sees the
    // result. A failed ASSERT leaves this helper but does not stop the test that called it.
    Gui().Press(Button(text));
    h_.Step();
    ASSERT_EQ(Gui().UnansweredActions(), 0u) << text;
    h_.Step();
  }
  void Flip(const GuiTarget& target) {
    Gui().Flip(target);
    h_.Step();
    ASSERT_EQ(Gui().UnansweredActions(), 0u) << target.text;
    h_.Step();
  }
  // The same button opens and closes the window, so calling this on an open window shrinks it. The
  // text is read from the last pass because it contains the current rate.
  void Expand() {
    const GuiControl* fps = FpsButton();
    ASSERT_NE(fps, nullptr);
    Press(fps->text);
  }
  // Expects the window to be shrunk, since Expand would close an open one and the page button
  // would then not be drawn.
  void ShowPage(const std::string& page) {
    Expand();
    Press(page);
  }

  support::FrameHarness h_;
  GUIDebugger* debugger_ = nullptr;
  std::vector<std::string> savedNames_;
  int savedLevel_ = 0;
};

TEST_F(DebuggerTest, FrameRateColourFollowsWarningsAndErrorsUntilClear) {
  struct Step {
    const char* name;
    std::function<void()> act;
    GuiColor colour;
  };
  // The steps build on one another, so their order matters: a warning turns white to yellow, an
  // error turns that to red, and a later warning does not take the red back. Info and assert leave
  // the colour alone.
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, GuiColor::White()},
      {"an info", [] { engine::Log::Info("i"); }, GuiColor::White()},
      {"an assert", [] { engine::Log::Assert(false, "a"); }, GuiColor::White()},
      {"a warning", [] { engine::Log::Warning("w"); }, GuiColor::Yellow()},
      {"an error", [] { engine::Log::Error("e"); }, GuiColor::Red()},
      {"a warning after the error", [] { engine::Log::Warning("w2"); }, GuiColor::Red()},
      {"Clear", [this] { Press("Clear"); }, GuiColor::White()},
      {"an exception", [] { engine::Log::Exception("x", "at"); }, GuiColor::Red()},
  };
  // The window must be open before the loop, because a step in the table presses Clear by its
  // text.
  Expand();
  for (const Step& step : steps) {
    step.act();
    h_.Step();
    const GuiControl* fps = FpsButton();
    ASSERT_NE(fps, nullptr) << step.name;
    EXPECT_EQ(fps->contentColor, step.colour) << step.name;
    EXPECT_EQ(debugger_->_fpsColor, step.colour) << step.name;
  }
  // After Clear only the exception is left, counted as an error.
  EXPECT_EQ(debugger_->_logInformations.size(), 1u);
  // The counters start again from zero with Clear, so the assert, warnings and errors logged
  // before it no longer show.
  EXPECT_TRUE(Drawn(Toggle("Info [0]")));
  EXPECT_TRUE(Drawn(Toggle("Error [1]")));
  EXPECT_TRUE(Drawn(Toggle("Warning [0]")));
  EXPECT_TRUE(Drawn(Toggle("Fatal [0]")));
  // No row is selected; -1 is the index for that.
  EXPECT_EQ(debugger_->_currentLogIndex, -1);
}

TEST_F(DebuggerTest, EveryMessageKindHasItsLabelCounterAndRowColour) {
  struct Case {
    engine::LogType type;
    std::string label;
    GuiColor colour;
  };
  // Error and Exception share the label Error, which is why that counter ends at 2 while the
  // others end at 1.
  const std::vector<Case> cases = {
      {engine::LogType::Error, "Error", GuiColor::Red()},     {engine::LogType::Assert, "Fatal", GuiColor::Red()},
      {engine::LogType::Warning, "Warning", GuiColor::Yellow()}, {engine::LogType::Log, "Info", GuiColor::White()},
      {engine::LogType::Exception, "Error", GuiColor::Red()},
  };
  Expand();
  for (size_t i = 0; i < cases.size(); ++i) {
    engine::Log::Write(cases[i].type, "message " + std::to_string(i), "stack");
  }
  // Handed straight to the handler with a type that is none of the five above. The entry is stored
  // with an empty label but gets no row and raises no counter.
  debugger_->LogHandler("unlabelled", "", static_cast<engine::LogType>(7));
  h_.Step();
  ASSERT_EQ(debugger_->_logInformations.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    const GUIDebugger::LogData& entry = debugger_->_logInformations[i];
    EXPECT_EQ(entry.type, cases[i].label);
    EXPECT_EQ(entry.stackTrace, "stack");
    // Eight characters with colons at 2 and 5, as in 09:07:03. The value depends on the clock, so
    // just the shape is checked.
    ASSERT_EQ(entry.time.size(), 8u);
    EXPECT_EQ(entry.time[2], ':');
    EXPECT_EQ(entry.time[5], ':');
    const GuiControl* message = Gui().Find(Label("message " + std::to_string(i)));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->contentColor, cases[i].colour);
    // Time, kind and message are separate labels in a row, hence the three lookups.
    const GuiControl* kind = Gui().Find(Label("[" + cases[i].label + "] "));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(Gui().Find(Label("[" + entry.time + "] ")) != nullptr, true);
  }
  EXPECT_EQ(debugger_->_logInformations.back().type, "");
  EXPECT_FALSE(Drawn(Label("unlabelled")));
  EXPECT_TRUE(Drawn(Toggle("Error [2]")));
  EXPECT_TRUE(Drawn(Toggle("Fatal [1]")));
  EXPECT_TRUE(Drawn(Toggle("Warning [1]")));
  EXPECT_TRUE(Drawn(Toggle("Info [1]")));
}

TEST_F(DebuggerTest, FilteredOffMessagesKeepCountingAndComeBack) {
  engine::Log::Info("first info");
  engine::Log::Warning("a warning");
  Expand();
  // The count is part of the toggle's text, so the same toggle must be addressed as "Info [2]"
  // once a second message has come in. Its off state has to survive that change of text.
  Flip(Toggle("Info [1]"));
  EXPECT_FALSE(Drawn(Label("first info")));
  EXPECT_TRUE(Drawn(Label("a warning")));
  engine::Log::Info("second info");
  h_.Step();
  const GuiControl* info = Gui().Find(Toggle("Info [2]"));
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->on);
  EXPECT_EQ(info->contentColor, GuiColor::Gray());
  EXPECT_EQ(Gui().Find(Toggle("Warning [1]"))->contentColor, GuiColor::White());
  // The message was logged while its kind was filtered off: counted at once, drawn when the filter
  // is turned back on.
  EXPECT_FALSE(Drawn(Label("second info")));

  Flip(Toggle("Info [2]"));
  EXPECT_TRUE(Drawn(Label("first info")));
  EXPECT_TRUE(Drawn(Label("second info")));
  EXPECT_TRUE(Gui().Find(Toggle("Info [2]"))->on);
}

TEST_F(DebuggerTest, SelectionSurvivesFilteringAndTheDetailViewKeepsIt) {
  engine::Log::Info("an info");
  engine::Log::Exception("boom", "at Door.Update");
  Expand();
  // The second row's selection toggle (the row toggles carry no text).
  Flip(Toggle("", 1));
  // The index points into the stored messages, not into the rows on screen. That is why it stays 1
  // below when the error row is filtered away, and why the detail text can still be drawn.
  EXPECT_EQ(debugger_->_currentLogIndex, 1);
  const std::string detail = "boom\r\n\r\nat Door.Update";
  EXPECT_TRUE(Drawn(Label(detail)));
  EXPECT_TRUE(Gui().Find(Toggle("", 1))->on);
  EXPECT_FALSE(Gui().Find(Toggle("", 0))->on);

  Flip(Toggle("Error [1]"));
  EXPECT_FALSE(Drawn(Label("boom")));
  EXPECT_EQ(debugger_->_currentLogIndex, 1);
  EXPECT_TRUE(Drawn(Label(detail)));
  // Turning the selected row off keeps it selected; another row takes the selection.
  Flip(Toggle("Error [1]"));
  Flip(Toggle("", 1));
  EXPECT_EQ(debugger_->_currentLogIndex, 1);
  // Once both rows are visible again, ordinal 0 is the info row. Its stack trace is empty, so the
  // detail text ends right after the blank line.
  Flip(Toggle("", 0));
  EXPECT_EQ(debugger_->_currentLogIndex, 0);
  EXPECT_TRUE(Drawn(Label("an info\r\n\r\n")));
}

TEST_F(DebuggerTest, WindowShrinksExpandsAndKeepsItsPageAndDraggedPlace) {
  const GuiControl* window = Gui().Find({GuiControlKind::Window, "DEBUGGER"});
  ASSERT_NE(window, nullptr);
  // Before the first click the window is in its small form at the origin; the button in it is 80
  // by 30.
  EXPECT_EQ(window->rect, (GuiRect{0, 0, 100, 60}));
  ASSERT_NE(FpsButton(), nullptr);
  EXPECT_EQ(FpsButton()->rect.width, 80.0f);
  EXPECT_EQ(FpsButton()->rect.height, 30.0f);
  EXPECT_FALSE(Drawn(Button("Console")));

  Expand();
  EXPECT_EQ(Gui().Find({GuiControlKind::Window, "DEBUGGER"})->rect, (GuiRect{0, 0, 600, 360}));
  const std::vector<std::string> pages = {"Console", "Memory", "System", "Screen", "Quality", "Environment"};
  for (const std::string& page : pages) {
    const GuiControl* button = Gui().Find(Button(page));
    ASSERT_NE(button, nullptr) << page;
    EXPECT_EQ(button->contentColor, page == "Console" ? GuiColor::White() : GuiColor::Gray()) << page;
    EXPECT_EQ(button->rect.height, 30.0f);
  }
  Press("Screen");
  EXPECT_EQ(Gui().Find(Button("Screen"))->contentColor, GuiColor::White());
  EXPECT_EQ(Gui().Find(Button("Console"))->contentColor, GuiColor::Gray());

  // Grabbed in the title strip it moves; lower down it does not.
  Gui().Drag(0, {300, 10}, {25, 40});
  h_.Step();
  // The first drag moved the window by (25, 40), so its top is now at 40 and a grab at y = 100
  // lands 60 below it, outside the title strip.
  Gui().Drag(0, {300, 100}, {500, 500});
  h_.Step();
  EXPECT_EQ(debugger_->_windowRect, (GuiRect{25, 40, 600, 360}));

  Press(FpsButton()->text);
  // Shrinking changes the size and keeps the dragged position.
  EXPECT_EQ(debugger_->_windowRect, (GuiRect{25, 40, 100, 60}));
  h_.Step();
  // The page is hidden while the window is small, but opening it again must bring back Screen
  // rather than the Console it started on.
  EXPECT_FALSE(Drawn(Label("Screen Information")));
  Expand();
  h_.Step();
  EXPECT_TRUE(Drawn(Label("Screen Information")));
}

// With 0.3 s per step, three frames reach 0.9 s and no rate is worked out yet. The fourth makes
// 1.2 s: 4 / 1.2 = 3.33, cut to 3, and the frame count starts again at 0. Three further frames
// cover another 0.9 s, so the old rate stays and the count stands at 3.
TEST(DebuggerFrameRate, FramesOverTheIntervalTruncatedOnceASecond) {
  support::HarnessOptions options;
  options.fixedStep = 0.3f;
  support::FrameHarness h(options);
  auto& debugger = h.CreateObject("Debugger").AddComponent<GUIDebugger>();
  h.Step(3);  // 0.9 s
  EXPECT_EQ(debugger._fps, 0);
  EXPECT_EQ(debugger._frameNumber, 3);
  h.Step();  // 4 frames in 1.2 s
  EXPECT_EQ(debugger._fps, 3);
  EXPECT_EQ(debugger._frameNumber, 0);
  h.Step();  // the button shows the rate of the pass before
  const engine::GuiControl* fps = h.Engine().GetGui().Find(Button("FPS:3"));
  ASSERT_NE(fps, nullptr);
  h.Step(2);  // 2.1 s: under a second since the last rate
  EXPECT_EQ(debugger._fps, 3);
  EXPECT_EQ(debugger._frameNumber, 3);
}

TEST_F(DebuggerTest, QualityLineMarksTheLowestAndHighestLevel) {
  struct Case {
    std::vector<std::string> names;
    int level;
    std::string line;
  };
  const std::vector<std::string> six = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
  // With a single level, 0 is both the lowest and the highest; the mark for the lowest wins.
  const std::vector<Case> cases = {
      {six, 0, "Fastest [最低]"},
      {six, 2, "Simple"},
      {six, 5, "Fantastic [最高]"},
      {{"Only"}, 0, "Only [最低]"},
  };
  ShowPage("Quality");
  for (const Case& c : cases) {
    // The list is replaced before the level is set, so that the level is an index into the new
    // names.
    engine::QualitySettings::names = c.names;
    engine::QualitySettings::SetQualityLevel(c.level);
    h_.Step();
    EXPECT_TRUE(Drawn(Label("图形质量：" + c.line))) << c.line;
    EXPECT_TRUE(Drawn(Label("：" + c.line))) << c.line;
  }
  engine::QualitySettings::names = six;
  engine::QualitySettings::SetQualityLevel(1);
  Press("降低一级图形质量");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  // Pressed again at level 0: the level must stay there and not go below.
  Press("降低一级图形质量");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  Press("提升一级图形质量");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  h_.Step();
  EXPECT_TRUE(Drawn(Label("图形质量：Fast")));
}

TEST_F(DebuggerTest, ApplyButtonReportsTheCameraAndChainAndSetsTheFiveSwitchesInOrder) {
  ShowPage("Quality");
  Press("调整完成，点击生效");
  // The camera is checked first, then the post-processing chain on it, then the switches are
  // applied; each stage has its own text in errorText.
  EXPECT_EQ(debugger_->errorText, "尚未加载到主摄像机");

  engine::SceneObject& cameraObject = h_.CreateObject("Main Camera");
  Main::Main3DCamera = &cameraObject.AddComponent<engine::Camera>();
  Press("调整完成，点击生效");
  EXPECT_EQ(debugger_->errorText, "尚未加载后处理脚本");

  auto& chain = cameraObject.AddComponent<PostProcessChain>();
  // The order matches that of the applied list below, so position i means the same effect in both.
  const std::vector<std::string> toggles = {"Fog", "DOF", "HSV", "Bloom", "MotionBlur"};
  // One switch is on in each round. Two switches wired crosswise would then set the wrong
  // position, and a value left over from the round before would show as a second true.
  for (size_t on = 0; on < toggles.size(); ++on) {
    SCOPED_TRACE(toggles[on]);
    Flip(Toggle(toggles[on]));
    Press("调整完成，点击生效");
    EXPECT_EQ(debugger_->errorText, "已修改成功");
    const std::vector<bool> applied = {chain.EnableFog(), chain.EnableDepthOfField(), chain.EnableHsvAdjust(),
                                       chain.EnableBloomHD(), chain.EnableMotionBlur()};
    std::vector<bool> expected(toggles.size(), false);
    expected[on] = true;
    EXPECT_EQ(applied, expected);
    Flip(Toggle(toggles[on]));  // off again for the next one
  }
  EXPECT_FALSE(debugger_->Enable_Fog || debugger_->Enable_DepthOfField || debugger_->Enable_HSV_Adjust ||
               debugger_->Enable_Bloom || debugger_->Enable_MotionBlur);
}

TEST_F(DebuggerTest, PagesShowTheEngineFiguresAndTheirButtonsAct) {
  engine::SystemInfo& info = h_.Engine().GetSystemInfo();
  // A made-up value, distinctive enough to be searched for in the log lines at the end.
  info.deviceUniqueIdentifier = "DEVICE-ID-4242";
  info.processorType = "Test CPU";
  // The engine starts with this machine's memory; the page shows whatever the device reports.
  info.systemMemorySize = 4096;
  engine::Application& application = h_.Engine().GetApplication();
  application.SetProductName("Sample RPG");
  application.SetVersion("1.2.3");
  application.SetCompanyName("Sample Co");
  int collections = 0;
  // The page divides by 1000000 and drops the rest: 3999999 bytes show as 3MB and 2000000 as 2MB.
  // Dividing by 1048576 would give 1MB for the second.
  engine::Profiler::SetScriptHeap(this, [] { return engine::ScriptHeapFigures{3999999, 2000000}; },
                                  [&collections] { ++collections; });
  struct Page {
    std::string name;
    std::vector<std::string> labels;
  };
  const std::vector<Page> pages = {
      {"Memory", {"Memory Information", "脚本堆内存：3MB", "脚本已使用内存：2MB"}},
      {"System",
       {"System Information", "处理器：Test CPU", "系统内存：4096MB", "显存：1024MB", "设备类型：Desktop",
        "设备标识：DEVICE-ID-4242"}},
      {"Screen", {"Screen Information", "DPI：96", "分辨率：1280 x 720 @ 60Hz"}},
      {"Environment",
       {"Environment Information", "项目名称：Sample RPG", "项目版本：1.2.3", "Engine版本：headless 1.0",
        "公司名称：Sample Co"}},
  };
  Expand();
  for (const Page& page : pages) {
    Press(page.name);
    for (const std::string& label : page.labels) EXPECT_TRUE(Drawn(Label(label))) << label;
  }
  Press("Memory");
  // These figures depend on the running process, so the start of the text and its MB ending are
  // all that is checked.
  for (const char* heapLine : {"总内存：", "已占用内存：", "空闲中内存："}) {
    const GuiControl* line = Starting(GuiControlKind::Label, heapLine);
    ASSERT_NE(line, nullptr) << heapLine;
    EXPECT_TRUE(line->text.ends_with("MB")) << line->text;
  }
  Press("使用GC垃圾回收");
  EXPECT_EQ(collections, 1);
  // Shows no more than that the button is drawn and answers the click.
  Press("卸载未使用的资源");

  Press("Screen");
  Press("全屏");
  EXPECT_TRUE(info.fullScreen);
  EXPECT_EQ(info.screenWidth, 1280);
  Press("全屏");
  EXPECT_FALSE(info.fullScreen);

  Press("Environment");
  Press("退出程序");
  EXPECT_FALSE(h_.Engine().IsPlaying());

  // The device identifier is drawn on the page, never written to the log.
  for (const std::string& line : h_.LogLines()) EXPECT_EQ(line.find("DEVICE-ID-4242"), std::string::npos) << line;
}

TEST(DebuggerSwitch, OffItNeitherListensNorDrawsAndGoneItNoLongerListens) {
  support::FrameHarness h;
  auto& off = h.CreateObject("Off").AddComponent<GUIDebugger>();
  // Set before the first step, so Start already finds the debugger switched off and does not join
  // the log.
  off.AllowDebugging = false;
  h.Step(2);
  engine::Log::Warning("unheard");
  h.Step();
  EXPECT_TRUE(off._logInformations.empty());
  EXPECT_EQ(off._frameNumber, 0);
  EXPECT_TRUE(h.Engine().GetGui().LastPass().empty());

  auto& on = h.CreateObject("On").AddComponent<GUIDebugger>();
  h.Step();
  engine::Log::Warning("heard");
  // Checked without a step: the message arrives during the log call itself.
  EXPECT_EQ(on._logInformations.size(), 1u);
  // Destroys the object at once instead of at the end of a frame, so the next warning is written
  // when the debugger is already gone.
  engine::Object::DestroyImmediate(&on.GetSceneObject());
  engine::Log::Warning("after the debugger went");  // reaches no freed debugger (sanitizer build)
  h.Step();
  EXPECT_TRUE(h.Engine().GetGui().LastPass().empty());
}

TEST(DebuggerTemplate, TheDeveloperSceneTemplateDrawsTheDebugger) {
  // Registered before the template is instantiated, so that its component name can be resolved to
  // this class.
  GUIDebugger::RegisterType();
  support::HarnessOptions options;
  options.resourceRoot = SAMPLE_APP_DIR;
  support::FrameHarness h(options);
  engine::SceneObject* object = h.Engine().GetResources().Instantiate("Developer/GUIDebugger");
  ASSERT_NE(object, nullptr);
  GUIDebugger* debugger = object->GetComponent<GUIDebugger>();
  ASSERT_NE(debugger, nullptr);
  EXPECT_TRUE(debugger->AllowDebugging);
  h.Step();
  engine::Log::Error("seen by the template's debugger");
  h.Step();
  EXPECT_EQ(debugger->_errorLogCount, 1);
  const engine::GuiControl* window = h.Engine().GetGui().Find({GuiControlKind::Window, "DEBUGGER"});
  ASSERT_NE(window, nullptr);
  // The small window holds the frame rate button, which must have turned red for the logged error.
  EXPECT_EQ(h.Engine().GetGui().Inside(0).front()->contentColor, GuiColor::Red());
}

}  // namespace
}  // namespace client
