/*
 * Runs the crash report page through simulated frames and compares the controls recorded by the
 * Gui, the log lines and the CrashReporter entries with what the page should produce. The fixture
 * creates the page, and its helpers enable it, press its button and choose grid items, each
 * followed by a frame step so that the page can react. One test calls TrigException directly
 * instead, so that the failure reaches the test itself. CrashReporter is a process-wide singleton,
 * so its entries are cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "startup/EntryPoint.h"
#include "diagnostics/testpages/CrashReportTest.h"
#include "diagnostics/testpages/CrashReporter.h"
#include "diagnostics/testpages/ProbeExceptions.h"
#include "engine/Engine.h"
#include "engine/Gui.h"
#include "session/sdk/IVideoManager.h"
#include "support/FrameHarness.h"

namespace client::Test {
namespace {

using engine::GuiControl;
using engine::GuiControlKind;
using engine::GuiTarget;

// Stands in for the game's video manager. Only StopVideo leaves a trace, so stops tells how often
// the page asked for the video to end.
class CountingVideo final : public IVideoManager {
 public:
  bool IsPlaying() const override { return false; }
  void Init() override {}
  void PlayVideo(std::string_view, engine::ui::RawImage*, std::function<void()>, std::function<void()>, bool, bool,
                 bool, SizeMode) override {}
  void StopVideo() override { ++stops; }
  void ContinueVideo() override {}
  void Tick(float) override {}
  int stops = 0;
};

// The page on an active object of a 1280 x 1920 screen, enabled by the scene after its creation.
class CrashReportPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    CrashReporter::Instance().Clear();
    // These sizes give the ratios of 2 and the 1280 x 1820 scroll view expected below, so changing
    // them means changing those numbers too.
    h.Engine().GetSystemInfo().screenWidth = 1280;
    h.Engine().GetSystemInfo().screenHeight = 1920;
    page = &h.CreateObject("CrashPage").AddComponent<CrashReportTest>();
  }
  void TearDown() override { CrashReporter::Instance().Clear(); }

  // Switching the page on draws nothing by itself; the step that follows runs the pass that
  // LastPass then returns.
  void Enable() {
    page->SetEnabled(true);
    h.Step();
  }
  // Leaves the page open with its default choice already triggered, so the log of a test that
  // calls this holds one "Trigge Exception: 5" warning from the start.
  void Open() {
    Enable();
    gui().Press(GuiTarget{GuiControlKind::Button, CrashReportTest::ButtonText(), 0});
    h.Step();  // the press opens the page
    h.Step();  // the first open pass
  }
  // The selection is handed to the Gui first and takes effect in the step, where a provoked
  // failure also ends up in the log.
  void Choose(int index) {
    gui().Select(GuiTarget{GuiControlKind::SelectionGrid, "", 0}, index);
    h.Step();
  }
  engine::Gui& gui() { return h.Engine().GetGui(); }
  // Compares whole lines, so the caller must include the prefix of the log type, such as "Warning:
  // ".
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& logged : h.LogLines()) n += logged == line ? 1 : 0;
    return n;
  }
  // Counts failures that got out of the page into the engine. Those lines begin with "Exception:
  // ", and kind may stand anywhere in them, since the engine puts its own text before the message.
  int Escaped(const std::string& kind) const {
    int n = 0;
    for (const std::string& logged : h.LogLines()) {
      n += logged.starts_with("Exception: ") && logged.find(kind) != std::string::npos ? 1 : 0;
    }
    return n;
  }

  support::FrameHarness h;
  // Points to a component made on a harness object; the fixture does not delete it.
  CrashReportTest* page = nullptr;
};

TEST_F(CrashReportPageTest, StartsDisabledAndDrawsItsButtonOnceEnabled) {
  h.Step();
  EXPECT_FALSE(page->Enabled());
  EXPECT_TRUE(gui().LastPass().empty());
  Enable();
  ASSERT_EQ(gui().LastPass().size(), 1u);
  const GuiControl& button = gui().LastPass().front();
  EXPECT_EQ(button.kind, GuiControlKind::Button);
  EXPECT_EQ(button.text, "Test CrashReporter");
  // The closed page's button is expected at these plain numbers, although the same screen gives
  // ratios of 2 once the page is open.
  EXPECT_EQ(button.rect, (engine::GuiRect{50, 50, 150, 30}));
  EXPECT_FALSE(page->_IsOpen);
}

TEST_F(CrashReportPageTest, TheButtonStopsTheVideoHidesTheLoginPanelAndMeasuresTheScreen) {
  // The start-up component of a running game, on an object that has not woken.
  engine::SceneObject& startup = h.CreateObject("EntryPoint");
  startup.SetActive(false);
  CountingVideo video;
  startup.AddComponent<EntryPoint>().VideoManager = &video;
  // The test gives the page no reference to this object, so its name is the only link between
  // them.
  engine::SceneObject& login = h.CreateObject("Panel_Login(Clone)");
  Open();
  EXPECT_EQ(video.stops, 1);
  EXPECT_FALSE(login.ActiveSelf());
  EXPECT_TRUE(page->_IsOpen);
  EXPECT_FLOAT_EQ(page->guiRatioX, 2.0f);
  EXPECT_FLOAT_EQ(page->guiRatioY, 2.0f);
  EXPECT_EQ(page->scaleGUIs, glm::vec3(2.0f, 2.0f, 1.0f));
  EXPECT_EQ(page->styleTitle.fontSize, 28);
  EXPECT_EQ(page->styleTitle.fontStyle, engine::GuiFontStyle::Bold);
  EXPECT_EQ(page->styleContent.fontSize, 20);
  EXPECT_EQ(page->styleContent.fontStyle, engine::GuiFontStyle::Italic);
}

TEST_F(CrashReportPageTest, OpeningWithoutAVideoOrLoginPanelStillOpens) {
  Open();
  EXPECT_TRUE(page->_IsOpen);
  // Looking for the video manager must not create the start-up component as a side effect.
  EXPECT_EQ(h.Engine().GetSceneManager().FindObject("EntryPoint"), nullptr) << "no start-up component is made";
}

TEST_F(CrashReportPageTest, TheOpenPageDrawsTitleLabelAndTheGridInAScrollView) {
  Open();
  const std::vector<GuiControl>& pass = gui().LastPass();
  ASSERT_EQ(pass.size(), 4u);
  EXPECT_EQ(pass[0].kind, GuiControlKind::Label);
  EXPECT_EQ(pass[0].text, "CrashReporter Demo");
  EXPECT_TRUE(pass[0].style.centred);
  EXPECT_EQ(pass[1].text, "Uncaught Exceptions:");
  EXPECT_EQ(pass[2].kind, GuiControlKind::ScrollView);
  EXPECT_FLOAT_EQ(pass[2].rect.width, 1280.0f);
  // The view is 100 pixels shorter than the 1920 of the screen.
  EXPECT_FLOAT_EQ(pass[2].rect.height, 1820.0f);
  EXPECT_EQ(pass[3].kind, GuiControlKind::SelectionGrid);
  EXPECT_EQ(pass[3].columns, 2);
  EXPECT_EQ(pass[3].items, page->selGridItems);
  ASSERT_EQ(pass[3].items.size(), 31u);
  EXPECT_EQ(pass[3].selected, 5);
  // Both positions are compared rather than the grid's alone, so the check holds wherever the
  // scroll view itself starts.
  EXPECT_FLOAT_EQ(pass[3].rect.x - pass[2].rect.x, 40.0f) << "the left margin";
  EXPECT_LT(pass[0].rect.y, pass[1].rect.y);
  EXPECT_LT(pass[1].rect.y, pass[2].rect.y);
}

// Item 5 is preselected and counts as a new choice on the first open pass. It logs its warning but
// raises nothing, and three more frames with the same selection add no second warning.
TEST_F(CrashReportPageTest, TheFirstOpenPassTriggersTheEmptyItemAndProvokesNothing) {
  Open();
  EXPECT_EQ(Count("Warning: Trigge Exception: 5"), 1);
  EXPECT_EQ(Escaped(""), 0);
  EXPECT_EQ(page->selGridIntDefault, 5);
  h.Step(3);
  EXPECT_EQ(Count("Warning: Trigge Exception: 5"), 1) << "only a new choice triggers";
}

TEST_F(CrashReportPageTest, AChoiceIsProvokedOnceUntilAnotherIsChosen) {
  Open();
  ::testing::internal::CaptureStdout();
  Choose(14);
  // Selecting 14 again is no change, and neither are the two idle frames, so the counts stay at 1.
  // Only after 23 has been chosen in between does 14 run again, which brings its counts to 2.
  Choose(14);
  h.Step(2);
  EXPECT_EQ(Count("Warning: Trigge Exception: 14"), 1);
  EXPECT_EQ(Escaped("This is RankException"), 1);
  Choose(23);
  Choose(14);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count("Warning: Trigge Exception: 14"), 2);
  EXPECT_EQ(Escaped("This is RankException"), 2);
  EXPECT_EQ(Escaped("Attempted to divide by zero."), 1);
  // The engine survived each: the page still draws its grid on the next pass.
  h.Step();
  ASSERT_FALSE(gui().LastPass().empty());
  EXPECT_EQ(gui().LastPass().back().kind, GuiControlKind::SelectionGrid);
  EXPECT_EQ(gui().LastPass().back().selected, 14);
  // The reporter holds the warnings and the escaped failures in order.
  std::vector<std::string> texts;
  // Warnings keep their text, while other entries are reduced to the name of their severity. The
  // expected list then shows the order without repeating the engine's wording: item 5 leaves a
  // warning alone, and 14, 23 and 14 leave a warning followed by an exception.
  for (const CrashReporter::Entry& entry : CrashReporter::Instance().Entries()) {
    const bool warning = entry.severity == CrashReporter::Severity::Warning;
    texts.push_back(warning ? entry.text : std::string(CrashReporter::SeverityName(entry.severity)));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Trigge Exception: 5", "Trigge Exception: 14", "exception",
                                             "Trigge Exception: 23", "exception", "Trigge Exception: 14",
                                             "exception"}));
}

TEST_F(CrashReportPageTest, AnIndexOutsideTheGridRaisesOutOfMemoryAfterItsWarnings) {
  // The grid has items 0 to 30, so 31 is the first index past its end, -1 lies just below its
  // start and 1000 is far outside.
  for (const int index : {31, -1, 1000}) {
    SCOPED_TRACE(index);
    h.ClearLog();
    try {
      // Called outside a frame, so the exception arrives here instead of being logged by the
      // engine.
      page->TrigException(index);
      ADD_FAILURE() << "nothing raised";
    } catch (const OutOfMemoryException& error) {
      EXPECT_STREQ(error.what(), "Fatal error, out of memory");
    }
    // The log was cleared for this index, so the comparison also shows that nothing else was
    // logged. The second warning is written before the throw.
    EXPECT_EQ(h.LogLines(), (std::vector<std::string>{"Warning: Trigge Exception: " + std::to_string(index),
                                                      "Warning: Throw exception: Fatal error, out of memory"}));
  }
}

TEST_F(CrashReportPageTest, TheStyledLookIsGrayWithTwentyPixelText) {
  engine::Gui& g = gui();
  g.BeginPass(engine::GuiRect{0, 0, 100, 100});
  const engine::GuiStyle style = CrashReportTest::StyledGUI(g);
  EXPECT_EQ(g.ContentColor(), engine::GuiColor::Gray());
  g.EndPass();
  EXPECT_EQ(style.fontSize, 20);
}

}  // namespace
}  // namespace client::Test
