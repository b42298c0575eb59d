// The check run: which steps run for which switches, the pauses between them, the overall
// progress each leaves behind, the progress setters and the engine-log hook.
#include <gtest/gtest.h>

#include "DataCheckFixture.h"
#include "core/TextLogger.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/FrameHarness.h"

namespace datachecktest {
namespace {

using client::GameDataCheck;
using client::GameDataCheckMan;

// Everything a test wants to know about a finished run, held by value, because RunCheck clears the
// manager and tears down its harness before the caller looks at the result.
struct RunResult {
  GameDataCheckMan::RunRecord record;
  float overall = 0.0f;
  std::string desc;
  bool inited = false;
};

// Runs the check over an empty tree; `configure` sets the switches before the first frame.
template <class Configure>
RunResult RunCheck(Configure configure, bool useInstance = false) {
  // Declared before the harness and therefore destroyed after it, so the folder still exists while
  // the engine shuts down.
  ScratchTree tree;
  GameDataCheckMan::ClearInstance();
  support::FrameHarness h;
  h.Engine().GetApplication().SetDataPath(tree.DataPath());
  GameDataCheck::RegisterType();
  // The two ways to get the component: through its own Instance call, or added to an object made
  // by the test. The switches are reached through the same reference either way.
  GameDataCheck& check = useInstance ? GameDataCheck::Instance(h.Engine())
                                     : h.CreateObject("Checker").AddComponent<GameDataCheck>();
  configure(check);
  // The run spreads over many frames, so it is stepped until the component reports that it is
  // done. The cap of 2000 turns a run that never ends into inited == false, which is why callers
  // assert on inited first.
  for (int i = 0; i < 2000 && !check._IsInited; ++i) h.Step();
  // Must be filled before ClearInstance below, since Instance() would otherwise answer with a
  // fresh manager and an empty record.
  RunResult result{GameDataCheckMan::Instance().Record(), GameDataCheckMan::Instance().AllProgress(),
                   GameDataCheckMan::Instance().Desc(), check._IsInited};
  GameDataCheckMan::ClearInstance();
  return result;
}

TEST(CheckRunner, WithEverySwitchOffOnlyTheBundleStepRuns) {
  const RunResult run = RunCheck([](GameDataCheck& c) {
    // Only seven switches are cleared here. The UI prefab, quest and animator switches are not
    // touched, and the result {1} shows that they are off by default.
    c._bCheckMissing = c._bCheckSceneResource = c._bCheckSceneConfig = c._bCheckCharacterResource = false;
    c._bCheckSfxResource = c._bCheckStaticMesh = c._bCheckShader = false;
  });
  ASSERT_TRUE(run.inited);
  EXPECT_EQ(run.record.steps, std::vector<int>({1}));
  EXPECT_EQ(run.record.pauses, 8);
  EXPECT_FLOAT_EQ(run.overall, 1.0f);
  EXPECT_EQ(run.desc, "全部检查完毕!");
}

TEST(CheckRunner, AnUnconfiguredComponentRunsTheDefaultSteps) {
  // The empty lambda leaves the switches at their defaults. Steps 3, 4 and 5 are missing from the
  // expected list because their switches start out off.
  const RunResult run = RunCheck([](GameDataCheck&) {}, true);
  ASSERT_TRUE(run.inited);
  EXPECT_EQ(run.record.steps, std::vector<int>({1, 2, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(run.record.pauses, 2 + 7);
  // The loop below reads both vectors with one index, so differing lengths must stop the test
  // here.
  ASSERT_EQ(run.record.overallAfterStep.size(), run.record.steps.size());
  for (size_t i = 0; i < run.record.steps.size(); ++i) {
    // Progress follows the number of the step, not its place in the list. Step 6 is the third to
    // run and leaves 6/12 = 0.5, so skipped steps make the bar jump.
    EXPECT_FLOAT_EQ(run.record.overallAfterStep[i], static_cast<float>(run.record.steps[i]) / 12.0f);
  }
}

TEST(CheckRunner, EverySwitchOnRunsElevenStepsInOrder) {
  const RunResult run = RunCheck([](GameDataCheck& c) {
    // Turning on the three switches that are off by default is enough to get the full sequence
    // from 1 to 11.
    c._bCheckUIPrefab = c._bCheckQuest = c._bCheckAnimator = true;
  });
  ASSERT_TRUE(run.inited);
  EXPECT_EQ(run.record.steps, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(run.record.pauses, 11);
}

TEST(CheckRunner, TheUpdatePanelShowsTheRunAndTheMessageBoxStaysClosed) {
  ScratchTree tree;
  GameDataCheckMan::ClearInstance();
  support::HarnessOptions options;
  // The panels are loaded from the sample tree, while the data to be checked still comes from the
  // empty scratch tree set just below.
  options.resourceRoot = fs::path(DATACHECK_SAMPLE_TREE) / "Client" / "Data" / "app";
  support::FrameHarness h(options);
  h.Engine().GetApplication().SetDataPath(tree.DataPath());
  GameDataCheck::RegisterType();
  h.CreateObject("UIRootCanvas");
  // Both parents must exist before the run: the update panel is expected directly under the
  // canvas, the message box one level deeper under PanelRoot.
  h.CreateObject("PanelRoot", &h.Find("UIRootCanvas")->GetTransform());
  GameDataCheck& check = h.CreateObject("Checker").AddComponent<GameDataCheck>();
  check._bCheckMissing = false;
  for (int i = 0; i < 2000 && !check._IsInited; ++i) h.Step();
  ASSERT_TRUE(check._IsInited);
  // Both handles are dereferenced below, so a panel that failed to load has to end the test here.
  ASSERT_TRUE(check._PanelHotUpdate);
  ASSERT_TRUE(check._PanelMessageBox);
  engine::Transform& panel = check._PanelHotUpdate->GetTransform();
  EXPECT_TRUE(check._PanelHotUpdate->ActiveSelf());
  EXPECT_EQ(&panel.Parent()->GetSceneObject(), h.Find("UIRootCanvas"));
  EXPECT_EQ(&check._PanelMessageBox->GetTransform().Parent()->GetSceneObject(), h.Find("UIRootCanvas/PanelRoot"));
  // Closed means that the inner frame is inactive. The message box object itself has been created
  // and attached.
  EXPECT_FALSE(check._PanelMessageBox->GetTransform().FindDeep("Frame_Message")->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(panel.FindDeep("Frame_Info")->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(panel.FindDeep("Frame_EnterGame")->GetSceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(panel.FindDeep("Sld_All")->GetSceneObject().GetComponent<engine::ui::Slider>()->Value(), 1.0f);
  EXPECT_FLOAT_EQ(panel.FindDeep("Sld_Part")->GetSceneObject().GetComponent<engine::ui::Slider>()->Value(), 1.0f);
  const engine::SceneObject& status = panel.FindDeep("Lab_Tips3")->GetSceneObject();
  EXPECT_TRUE(status.ActiveSelf());
  EXPECT_EQ(status.GetComponent<engine::ui::Text>()->GetText(), "全部检查完毕!");
  GameDataCheckMan::ClearInstance();
}

TEST(CheckRunner, CopiesAreDestroyedAtOnceOrAfterTheSceneDelay) {
  ScratchTree tree;
  support::FrameHarness h;
  GameDataCheck::RegisterType();
  GameDataCheck& check = h.CreateObject("Checker").AddComponent<GameDataCheck>();
  check.SetEnabled(false);
  // A handle turns false once its object is destroyed, which lets the test ask about the object
  // without touching a dangling pointer.
  const engine::Handle<engine::SceneObject> now(&h.CreateObject("Now"));
  check.DestroyObjectX(now.Get());
  EXPECT_FALSE(now);
  // With a delay of 0.5 s the object must survive the first 0.3 s and be gone after the second, at
  // 0.6 s. With the delay left at its default, the object above was gone as soon as the call
  // returned.
  check._fObjDestroyDelay = 0.5f;
  const engine::Handle<engine::SceneObject> later(&h.CreateObject("Later"));
  check.DestroyObjectX(later.Get());
  h.StepSeconds(0.3f);
  EXPECT_TRUE(later);
  h.StepSeconds(0.3f);
  EXPECT_FALSE(later);
}

TEST(CheckRunner, ProgressIgnoresNegativesAndShowsAtMostOne) {
  GameDataCheckMan::ClearInstance();
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  man.SetAllProgress(0.25f);
  // A negative value is dropped instead of being clamped to 0, so the 0.25 set before it remains.
  // Values above one are clamped: 1.7 reads back as 1.
  man.SetAllProgress(-0.5f);
  EXPECT_FLOAT_EQ(man.AllProgress(), 0.25f);
  man.SetAllProgress(1.7f);
  EXPECT_FLOAT_EQ(man.AllProgress(), 1.0f);
  man.SetPartProgress(-1.0f);
  EXPECT_FLOAT_EQ(man.PartProgress(), 0.0f);
  GameDataCheckMan::ClearInstance();
}

TEST(CheckRunner, PowerOfTwo) {
  // The edges matter most: 0 has no bit set and must be refused, though a bare x & (x - 1) test
  // would accept it. 1 counts as a power of two, and 0x80000000 needs the unsigned type.
  const std::pair<uint32_t, bool> cases[] = {{0, false}, {1, true}, {1023, false}, {1024, true}, {0x80000000u, true}, {6, false}};
  for (const auto& [x, pot] : cases) EXPECT_EQ(GameDataCheckMan::IsPOT(x), pot) << x;
}

TEST(CheckRunner, TheLogHookWritesMissingScriptMessagesOnlyDuringStepTwo) {
  ScratchTree tree;
  GameDataCheckMan::ClearInstance();
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  // Selects the log file that the hook's lines go to, so it has to come before the first message.
  man.ClearLogFile("Missing检查.txt");
  const std::string missing = "The referenced script on Door (Hinge) is missing!";
  man.ProcessExceptionReport(missing, "", engine::LogType::Warning);
  // The same message is sent before, during and after the flag is set. Only the middle call may
  // leave a line, so the file must hold it exactly once.
  man._InCheckMissing = true;
  man.ProcessExceptionReport(missing, "", engine::LogType::Warning);
  // Sent while the flag is on, but worded differently from the engine's message, so the hook has
  // to pass over it.
  man.ProcessExceptionReport("A referenced script on Door is missing", "", engine::LogType::Warning);
  man._InCheckMissing = false;
  man.ProcessExceptionReport(missing, "", engine::LogType::Warning);
  EXPECT_EQ(WithoutTimes(ReadFile(tree.Reports() / "Missing检查.txt")), "[Engine]: " + missing + "\n");
  // The logger's path is set through a static call, so it is reset here as well, before the
  // scratch folder it points into goes away.
  client::TextLogger::SetPath({});
  GameDataCheckMan::ClearInstance();
}

TEST(CheckRunner, AnEmptyReportTextWritesNothing) {
  ScratchTree tree;
  GameDataCheckMan::ClearInstance();
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  tree.Write(tree.Reports() / "old.txt", "from an earlier run\n");
  // Deletes the file of an earlier run without creating a new one. The file appears only with the
  // first text that is not empty.
  man.ClearLogFile("old.txt");
  EXPECT_FALSE(fs::exists(tree.Reports() / "old.txt"));
  man.LogReport("");
  EXPECT_FALSE(fs::exists(tree.Reports() / "old.txt"));
  // A line break inside the text is kept as it is, and one more is added at the end.
  man.LogReport("a\nb");
  EXPECT_EQ(WithoutTimes(ReadFile(tree.Reports() / "old.txt")), "a\nb\n");
  client::TextLogger::SetPath({});
  GameDataCheckMan::ClearInstance();
}

}  // namespace
}  // namespace datachecktest
