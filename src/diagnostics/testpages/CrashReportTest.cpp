/*
 * Draws a developers' page that provokes failures on purpose, to see what the crash reporter
 * records. The component starts disabled; once enabled, OnGUI shows a single button, and pressing
 * it measures the screen and opens the page. The page offers the ExceptionProbe items in a grid,
 * and a changed selection runs the matching item after the layout groups are closed. The grid
 * index is the link between the labels and the probes, so both must keep the same order.
 */
#include "diagnostics/testpages/CrashReportTest.h"

#include "core/NiloText.h"
#include "diagnostics/testpages/CrashReporter.h"
#include "diagnostics/testpages/ExceptionProbe.h"
#include "diagnostics/testpages/ProbeExceptions.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "session/sdk/IVideoManager.h"

namespace client::Test {
namespace {

// Used for both the log line and the exception, so the two records can be matched by their text.
constexpr const char* kOutOfMemory = "Fatal error, out of memory";

}  // namespace

CrashReportTest::CrashReportTest() {
  RegisterType();
  // Labels are added in the order of Items(), because TrigException later uses the chosen grid
  // index directly as an index into that list.
  for (const ExceptionProbe::Item& item : ExceptionProbe::Items()) selGridItems.emplace_back(item.label);
}

void CrashReportTest::RegisterType() {
  // The static initialiser runs once however many components are constructed, so the type is
  // registered a single time.
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CrashReportTest>("Test.CrashReportTest");
    return true;
  }();
  (void)registered;
}

void CrashReportTest::DeclareFields(engine::FieldList<CrashReportTest>& fields) {
  fields.Add("_IsOpen", &CrashReportTest::_IsOpen)
      .Add("selGridIntCurrent", &CrashReportTest::selGridIntCurrent)
      .Add("selGridIntDefault", &CrashReportTest::selGridIntDefault)
      .Add("scrollPosition", &CrashReportTest::scrollPosition)
      .Add("selGridItems", &CrashReportTest::selGridItems)
      .Add("guiRatioX", &CrashReportTest::guiRatioX)
      .Add("guiRatioY", &CrashReportTest::guiRatioY)
      .Add("screenWidth", &CrashReportTest::screenWidth)
      .Add("screenHeight", &CrashReportTest::screenHeight)
      .Add("scaleGUIs", &CrashReportTest::scaleGUIs);
}

std::string CrashReportTest::ButtonText() { return "Test " + std::string(CrashReporter::kName); }

std::string CrashReportTest::TitleText() { return std::string(CrashReporter::kName) + " Demo"; }

void CrashReportTest::Awake() {
  // Listening before anything is provoked, so every escaped failure is recorded.
  CrashReporter::Instance();
  // Placed in a scene by a developer, it waits until the scene's own switch turns it on.
  SetEnabled(false);
}

// The grey colour is set on the gui itself and outlives this call; only the font size travels in
// the returned style.
engine::GuiStyle CrashReportTest::StyledGUI(engine::Gui& gui) {
  gui.SetContentColor(engine::GuiColor::Gray());
  engine::GuiStyle style;
  style.fontSize = 20;
  return style;
}

void CrashReportTest::OnGUI() {
  engine::Gui& gui = GetEngine().GetGui();
  if (_IsOpen) {
    DrawOpenPage(gui);
    return;
  }
  // A press opens the page, but drawing it begins with the next pass, so button and page do not
  // share one.
  if (gui.Button(engine::GuiRect{50.0f, 50.0f, 150.0f, 30.0f}, ButtonText())) OpenPage();
}

void CrashReportTest::DrawOpenPage(engine::Gui& gui) {
  gui.BeginArea(engine::GuiRect{0.0f, 0.0f, screenWidth, screenHeight});
  gui.Space(20.0f);
  gui.Label(TitleText(), {}, styleTitle);
  gui.Space(20.0f);
  gui.Label("Uncaught Exceptions:", {}, styleContent);
  gui.Space(20.0f);
  engine::GuiOptions view;
  view.width = screenWidth;
  view.height = screenHeight - 100.0f;
  // The view takes the old position and returns the new one. Without storing it, scrolling would
  // jump back on the next pass.
  const engine::GuiPoint scrolled = gui.BeginScrollView(engine::GuiPoint{scrollPosition.x, scrollPosition.y}, view);
  scrollPosition = {scrolled.x, scrolled.y};
  gui.BeginHorizontal();
  gui.Space(40.0f);
  selGridIntCurrent = gui.SelectionGrid(selGridIntCurrent, selGridItems, 2);
  gui.Space(40.0f);
  gui.EndHorizontal();
  gui.EndScrollView();
  gui.EndArea();
  // After the grid is closed: the item's failure escapes the pass with no group left open.
  ApplySelection();
}

void CrashReportTest::OpenPage() {
  engine::SceneManager& scenes = GetEngine().GetSceneManager();
  // Only a start-up component already running is asked: making one here would start the game.
  if (const auto* holder = scenes.FindFirstComponent<IVideoManagerHolder>(true); holder != nullptr) {
    if (IVideoManager* videos = holder->HeldVideoManager()) videos->StopVideo();
  }
  // Looked up by its instantiated name; when the login panel is absent, the page opens all the
  // same.
  if (engine::SceneObject* login = scenes.FindObject("Panel_Login(Clone)")) login->SetActive(false);
  const engine::SystemInfo& screen = GetEngine().GetSystemInfo();
  screenWidth = static_cast<float>(screen.screenWidth);
  screenHeight = static_cast<float>(screen.screenHeight);
  // Ratios to the standard screen: one twice as wide gives guiRatioX 2. Depth keeps a scale of 1.
  guiRatioX = screenWidth / StandardScreenWidth;
  guiRatioY = screenHeight / StandardScreenHeight;
  scaleGUIs = {guiRatioX, guiRatioY, 1.0f};
  styleTitle = {};
  styleTitle.fontSize = 28;
  styleTitle.fontStyle = engine::GuiFontStyle::Bold;
  styleTitle.centred = true;
  styleContent = {};
  styleContent.fontSize = 20;
  styleContent.fontStyle = engine::GuiFontStyle::Italic;
  // Set last, so the page is drawn only after its sizes and styles are ready.
  _IsOpen = true;
}

// The grid returns its selection on every pass, so only a change may act; otherwise one choice
// would fail again each pass. Choosing the same item twice in a row runs it once.
void CrashReportTest::ApplySelection() {
  if (selGridIntCurrent == selGridIntDefault) return;
  // Stored before the call, which may leave by an exception; stored afterwards, the same failure
  // would repeat on the next pass.
  selGridIntDefault = selGridIntCurrent;
  TrigException(selGridIntCurrent);
}

void CrashReportTest::TrigException(std::int32_t index) {
  CrashReporter& reporter = CrashReporter::Instance();
  // Logged before anything runs, so the choice is on record even if the item ends the process.
  reporter.Log(CrashReporter::Severity::Warning, NiloText::Format("Trigge Exception: {0}", index));
  const auto items = ExceptionProbe::Items();
  // An index outside the list provokes the out-of-memory failure: with 10 items, both -1 and 10
  // end here, while 0 to 9 run their probe.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    reporter.Log(CrashReporter::Severity::Warning, NiloText::Format("Throw exception: {0}", kOutOfMemory));
    throw OutOfMemoryException(kOutOfMemory);
  }
  items[static_cast<std::size_t>(index)].run();
}

}  // namespace client::Test
