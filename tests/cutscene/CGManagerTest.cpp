// The cut-scene manager's requests, its own-camera and game-camera lifecycles, the failures that
// must leave it idle, the replacement of a running cut-scene and the video cut-scene.
#include <filesystem>
#include <fstream>

#include "CutsceneFixture.h"
#include "camera/input/InputManager.h"
#include "engine/ui/Text.h"

namespace client::test {
namespace {

// Plays cut-scenes through the manager with loads that finish only when a test calls Complete, so
// the states before, during and after loading can be checked apart. A request passes from PlayCG
// through an optional mask load to the asset load, then to the instance and its script
// notifications, and ends by itself, by StopCG or by a replacement. The fixture's counters and
// lists, such as plays, stops, loads and looks, gather what happened on the way. Ending or failing
// must return the shared camera and request state to idle, because the next request is judged
// against it.
constexpr const char* kIntro = "Assets/Outputs/CG/CG_Intro.prefab";
constexpr const char* kOther = "Assets/Outputs/CG/CG_Other.prefab";

TEST_F(CutsceneTest, RequestsAreAcceptedByPathAndPriority) {
  struct Case {
    const char* path;
    int priority;
    bool accepted;
    const char* why;
  };
  manager->PlayCG(kIntro, 10, nullptr, false);
  ASSERT_EQ(plays, 1);
  // Order matters, since each request is judged against the last accepted one. The current path is
  // refused even at priority 20, 9 loses to 10, and an equal 10 replaces it. The nameless path
  // fails in spite of its 99, and the last entry again wins on equality, this time against kOther.
  const Case cases[] = {
      {kIntro, 20, false, "the path already current, still loading"},
      {kOther, 9, false, "a lower priority"},
      {kOther, 10, true, "an equal priority"},
      {"Assets/Outputs/CG/.prefab", 99, false, "no cut-scene name"},
      {"Video/Story.mp4.bak", 10, true, "a video name with the suffix inside"},
  };
  for (const Case& c : cases) {
    // Counts per request, so that one wrong answer does not shift the expectations of the cases
    // after it.
    const int before = plays;
    manager->PlayCG(c.path, c.priority, nullptr, false);
    EXPECT_EQ(plays - before, c.accepted ? 1 : 0) << c.why;
  }
  EXPECT_EQ(manager->Config().Path.value_or(""), "Video/Story.mp4.bak");
  EXPECT_TRUE(manager->Config().IsVideo);
}

TEST_F(CutsceneTest, OwnCameraCutsceneHoldsTheCameraAndUiUntilItFinishes) {
  struct Case {
    bool useUiCamera;
    int weather;
  };
  for (const Case c : {Case{true, 3}, Case{false, 0}}) {
    SCOPED_TRACE(c.useUiCamera ? "with the UI camera" : "with the blocking canvas");
    // Empties the script-side record that Calls reads; otherwise the second pass would still see
    // the notifications of the first.
    Run("cgCalls = {}");
    looks.clear();
    int started = 0;
    auto asset = Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 0.5f, [&](engine::SceneObject& root) {
      auto& global = *root.GetComponent<CGGlobal>();
      global.UseUICamera = c.useUiCamera;
      global.WeatherId = c.weather;
    });
    manager->PlayCG(kIntro, 1, [&] { ++started; }, false);
    EXPECT_EQ(started, 0) << "the start callback waits for the cut-scene object";
    Complete(kIntro, asset);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(manager->IsForbidInput());
    // Masked before comparing, so that other bits of the enable mask do not affect this check.
    EXPECT_EQ(Main::CurCameraEnableMask & Main::UsingCGCamera, Main::UsingCGCamera);
    EXPECT_FALSE(mainCamera->Enabled());
    // The two ways of covering the game's interface exclude each other: either the UI camera stays
    // on and is raised from depth 2 to 6, or it is switched off and the blocking canvas appears.
    // Both must be undone at the end.
    if (c.useUiCamera) {
      EXPECT_EQ(uiCamera->Depth(), 6.0f);
      EXPECT_TRUE(uiCamera->Enabled());
      EXPECT_EQ(looks, std::vector<std::string>{"3/0"});
    } else {
      EXPECT_FALSE(uiCamera->Enabled());
      EXPECT_TRUE(blockCanvas->ActiveSelf());
      EXPECT_TRUE(looks.empty()) << "no weather look without an id";
    }
    EXPECT_EQ(Calls(), "start true");
    engine::SceneObject* instance = &manager->CurCGGlobal()->GetSceneObject();
    // A handle answers null once its object is destroyed. The raw pointer could not tell that
    // after the steps below.
    engine::Handle<engine::SceneObject> held(instance);

    // Thirty steps are 1 s, well past the 0.5 s timeline, so the cut-scene ends on its own without
    // StopCG.
    Steps(30);
    EXPECT_EQ(Calls(), "start true,finish true");
    EXPECT_EQ(Main::CurCameraEnableMask, 0);
    EXPECT_TRUE(mainCamera->Enabled());
    EXPECT_EQ(uiCamera->Depth(), 2.0f);
    EXPECT_TRUE(uiCamera->Enabled());
    EXPECT_FALSE(blockCanvas->ActiveSelf());
    EXPECT_EQ(held.Get(), nullptr) << "the instance is destroyed";
    EXPECT_FALSE(manager->Config().Path.has_value());
    EXPECT_FALSE(manager->IsForbidInput());
    EXPECT_EQ(started, 1);
    if (c.useUiCamera) {
      // A look that was set is taken back with -1 at the end. Without a weather id neither call is
      // made.
      EXPECT_EQ(looks, (std::vector<std::string>{"3/0", "-1/0"}));
    }
  }
}

TEST_F(CutsceneTest, GameCameraCutsceneLeavesTheGameStateAlone) {
  // The last argument forbids skipping, as the CanSkip checks show. The flag in the script
  // notifications is unrelated to it: "start false" appears here because the cut-scene uses the
  // game camera.
  manager->PlayCG(kIntro, 1, nullptr, true);
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 0.3f));
  EXPECT_FALSE(manager->IsForbidInput());
  EXPECT_FALSE(manager->CanSkip());
  EXPECT_EQ(Main::CurCameraEnableMask, 0);
  EXPECT_TRUE(mainCamera->Enabled());
  Steps(20);
  EXPECT_EQ(Calls(), "start false,finish false");
  // The path is already cleared by now, but the no-skip setting of the last request outlives the
  // reset, so the answer stays false.
  EXPECT_FALSE(manager->CanSkip()) << "the last request still answers";
  EXPECT_EQ(InputManager::CGQueries.CanSkip(), false);
}

TEST_F(CutsceneTest, SamePathPlaysAgainAfterItFinished) {
  manager->PlayCG(kIntro, 5, nullptr, false);
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 0.2f));
  Steps(15);
  ASSERT_FALSE(manager->Config().Path.has_value());
  // Priority 0 after a finished 5 is accepted, and so is the same path, because finishing clears
  // both. The single pending load shows that the asset is requested again for the second play.
  manager->PlayCG(kIntro, 0, nullptr, false);
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(CutsceneTest, FailedLoadsLeaveTheManagerIdleAndTheCallbackUncalled) {
  struct Case {
    const char* what;
    bool nullAsset, withGlobal, withTimeline;
  };
  // Each case breaks one stage: no asset at all, an asset without CGGlobal, and one without an
  // active cut-scene. In the first the other two flags play no part, since Timeline is not called
  // for a null asset.
  for (const Case c : {Case{"the asset did not load", true, true, true}, Case{"its root has no CGGlobal", false, false, true},
                       Case{"it holds no active cut-scene", false, true, false}}) {
    SCOPED_TRACE(c.what);
    logged.clear();
    int started = 0;
    const int stopsBefore = stops;
    // Priority 50 and the same path on every pass, so a failure that left either one behind would
    // make the next request be refused.
    manager->PlayCG(kIntro, 50, [&] { ++started; }, false);
    Complete(kIntro, c.nullAsset ? nullptr : Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 1.0f, nullptr, c.withGlobal, c.withTimeline));
    EXPECT_TRUE(Logged(c.what)) << logged;
    EXPECT_EQ(started, 0);
    EXPECT_EQ(stops - stopsBefore, 1);
    EXPECT_FALSE(manager->Config().Path.has_value());
    EXPECT_EQ(manager->CurCGGlobal(), nullptr);
    EXPECT_EQ(Main::CurCameraEnableMask, 0);
    // The lookup waits one step, so an instance whose destruction is carried out at the end of the
    // frame also counts as gone.
    Steps(1);
    EXPECT_EQ(harness.Find("CG_Intro"), nullptr) << "what was made is gone";
  }
  // A lower priority than the failed request plays now.
  manager->PlayCG(kOther, 0, nullptr, false);
  Complete(kOther, Timeline("CG_Other", CGGlobal::CameraType::GameCamera, 0.2f));
  // The record was not cleared in the loop above, so a lone "start false" also proves that none of
  // the failed requests reached the scripts.
  EXPECT_EQ(Calls(), "start false");
}

TEST_F(CutsceneTest, ALaterRequestReplacesTheLoadingOne) {
  manager->PlayCG(kIntro, 1, nullptr, false);
  manager->PlayCG(kOther, 1, nullptr, false);
  // The load of the replaced request still completes, after kOther has become current. The manager
  // must tell late results apart by request and neither instantiate this one nor let it disturb
  // the load still pending.
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 1.0f));
  EXPECT_EQ(manager->CurCGGlobal(), nullptr) << "the replaced request's asset is ignored";
  Complete(kOther, Timeline("CG_Other", CGGlobal::CameraType::GameCamera, 1.0f));
  EXPECT_EQ(Calls(), "start false");
}

TEST_F(CutsceneTest, ReplacingAnOwnCameraCutsceneGivesTheCameraBack) {
  manager->PlayCG(kIntro, 1, nullptr, true);
  // Skipping is barred twice, by the request's last argument and by the cut-scene itself. A
  // replacement with enough priority has to override both.
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 5.0f, [](engine::SceneObject& root) {
    root.GetComponentInChildren<Storyreel::Cutscene>()->SetIsSkippable(false);
  }));
  Steps(3);
  ASSERT_FALSE(mainCamera->Enabled());
  manager->PlayCG(kOther, 2, nullptr, false);
  // The finish arrives during PlayCG, before the new asset is loaded. The old cut-scene has to
  // hand back the camera first, or the new one would start with the main camera still disabled.
  EXPECT_EQ(Calls(), "start true,finish true") << "the unskippable one is stopped all the same";
  EXPECT_TRUE(mainCamera->Enabled());
  Complete(kOther, Timeline("CG_Other", CGGlobal::CameraType::GameCamera, 0.2f));
  Steps(15);
  EXPECT_EQ(Calls(), "start true,finish true,start false,finish false");
  EXPECT_TRUE(mainCamera->Enabled());
  EXPECT_FALSE(Logged("Logic Error"));
}

TEST_F(CutsceneTest, StopSkipsUnlessTheCutsceneMayNotBeSkipped) {
  for (const bool skippable : {true, false}) {
    SCOPED_TRACE(skippable ? "skippable" : "not skippable");
    Run("cgCalls = {}");
    manager->PlayCG(kIntro, 1, nullptr, false);
    Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 0.4f, [&](engine::SceneObject& root) {
      root.GetComponentInChildren<Storyreel::Cutscene>()->SetIsSkippable(skippable);
    }));
    // Three steps are 0.1 s, so the 0.4 s cut-scene is still running when StopCG is called.
    Steps(3);
    const int stopsBefore = stops;
    manager->StopCG();
    // The stop request is counted in both cases, whether or not the cut-scene obeys it.
    EXPECT_EQ(stops - stopsBefore, 1);
    EXPECT_EQ(Calls(), skippable ? "start true,finish true" : "start true");
    // The unskippable one plays to its end and reports its finish now. The skippable one must not
    // report a second finish.
    Steps(20);
    EXPECT_EQ(Calls(), "start true,finish true");
  }
}

TEST_F(CutsceneTest, MaskFadesInBeforeTheCutsceneAndAMissingMaskDoesNotHoldItBack) {
  // The section name is the asset's file name without folder and extension. The mask setting must
  // be known before anything is loaded, because it decides which asset is requested first.
  files["/res/Configs/CgConfig.xml"] = "<Root><CG_Intro><CGMask mask=\"True\"/></CG_Intro></Root>";
  manager->PlayCG(kIntro, 1, nullptr, false);
  ASSERT_TRUE(manager->Config().IsMaskShown);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].path, CGMask::CgMaskPath);
  // A null asset stands for a failed load. The one entry then left in loads is the cut-scene, so
  // the mask request was consumed and the chain went on.
  Complete(CGMask::CgMaskPath, nullptr);
  EXPECT_TRUE(Logged("CGMask: Assets/Outputs/CG/CGMask.prefab could not be loaded"));
  ASSERT_EQ(loads.size(), 1u) << "the cut-scene loads without the mask";
  EXPECT_EQ(loads[0].path, kIntro);
}

TEST_F(CutsceneTest, AMaskWithoutItsImageDoesNotHoldTheCutsceneBack) {
  // Nothing would ever fade in to call the cut-scene on: it is started at once, with the fault logged.
  files["/res/Configs/CgConfig.xml"] = "<Root><CG_Intro><CGMask mask=\"true\"/></CG_Intro></Root>";
  manager->PlayCG(kIntro, 1, nullptr, false);
  ASSERT_EQ(loads.size(), 1u);
  engine::SceneObject& mask = harness.CreateObject("CGMask");
  // Gives the mask its Canvas and Text but leaves out Canvas/Image, the object that would do the
  // fading.
  harness.CreateObject("Text", &harness.CreateObject("Canvas", &mask.GetTransform()).GetTransform())
      .AddComponent<engine::ui::Text>();
  auto asset = std::make_shared<engine::TemplateAsset>("CGMask", engine::ObjectTemplate::FromObject(mask));
  engine::Object::DestroyImmediate(&mask);
  Complete(CGMask::CgMaskPath, asset);
  EXPECT_TRUE(Logged("CGMask: Assets/Outputs/CG/CGMask.prefab has no image at Canvas/Image"));
  ASSERT_EQ(loads.size(), 1u) << "the cut-scene loads without waiting for a fade";
  EXPECT_EQ(loads[0].path, kIntro);
}

// Supplies the common interface that a video cut-scene plays in, and the video file itself. The
// cut-scene loads the frame first and then passes the path and a target to the player, whose start
// the test triggers through videos.Start.
class VideoCutsceneTest : public CutsceneTest {
 protected:
  std::shared_ptr<engine::TemplateAsset> Frame() {
    // Thirty seconds is longer than the tests step, so the frame's timeline does not end a video
    // by itself. The object names below form the paths by which the image and the subtitle texts
    // are found.
    return Timeline("CG_CommonVideo", CGGlobal::CameraType::GameCamera, 30.0f, [this](engine::SceneObject& root) {
      engine::SceneObject& canvas = harness.CreateObject("UICanvas", &root.GetTransform());
      engine::SceneObject& video = harness.CreateObject("UI_Video", &canvas.GetTransform());
      harness.CreateObject("Img_Video", &video.GetTransform()).AddComponent<engine::ui::RawImage>();
      engine::SceneObject& basic = harness.CreateObject("UIBasic", &canvas.GetTransform());
      engine::SceneObject& down = harness.CreateObject("Down", &basic.GetTransform());
      harness.CreateObject("Name", &down.GetTransform()).AddComponent<engine::ui::Text>();
      harness.CreateObject("Content", &down.GetTransform()).AddComponent<engine::ui::Text>();
    });
  }
  // Creates a real file under the run directory, because a name without a file there is treated as
  // a missing video.
  void WriteVideo(const std::string& name) {
    std::filesystem::create_directories(harness.RunDir() / "Video");
    std::ofstream(harness.RunDir() / "Video" / name) << "video";
  }
  // Gives one string for the whole panel, so a check covers visibility, name and content together.
  // A missing panel and an inactive one both read as "<hidden>".
  std::string Subtitle() const {
    engine::SceneObject* down = manager->DialogueRoot();
    if (down == nullptr || !down->ActiveSelf()) return "<hidden>";
    return down->GetTransform().Find("Name")->GetSceneObject().GetComponent<engine::ui::Text>()->GetText() + ":" +
           down->GetTransform().Find("Content")->GetSceneObject().GetComponent<engine::ui::Text>()->GetText();
  }
};

TEST_F(VideoCutsceneTest, SubtitlesFollowTheirTimesFromTheVideoStart) {
  WriteVideo("Story.mp4");
  files["/res/Configs/VideoConfig.xml"] =
      "<Root><Story><Dialogue>"
      "<a name=\"Ann\" content=\"first\" close=\"0.5\"/>"
      "<b name=\"Bo\" content=\"second\" show=\"1\"/>"
      "<c name=\"Cy\" content=\"never\" show=\"-1\" close=\"2\"/>"
      "</Dialogue></Story></Root>";
  int started = 0;
  manager->PlayCG("Story.mp4", 1, [&] { ++started; }, false);
  Complete(CGManager::VIDEO_CG_COMMON_UI_PATH, Frame());
  EXPECT_EQ(videos.path, (harness.RunDir() / "Video" / "Story.mp4").string());
  EXPECT_NE(videos.target, nullptr);
  EXPECT_EQ(started, 0);
  // Time before the video starts must not count towards the subtitles, and the start callback
  // waits for the same moment.
  Steps(10);
  videos.Start();
  EXPECT_EQ(started, 1);
  // Counted from videos.Start, the checks fall after 2, 17, 32 and 92 steps, or about 0.07, 0.57,
  // 1.07 and 3.07 s. Ann closes at 0.5, Bo shows at 1 and has no close of its own, so the panel
  // stays up until the close of c at 2.
  Steps(2);
  EXPECT_EQ(Subtitle(), "Ann:first") << "no show time: at the start";
  Steps(15);
  EXPECT_EQ(Subtitle(), "<hidden>");
  Steps(15);
  EXPECT_EQ(Subtitle(), "Bo:second");
  Steps(60);
  EXPECT_EQ(Subtitle(), "<hidden>") << "c's close hides the panel though c never showed";
  EXPECT_EQ(Calls(), "start false");
  manager->StopCG();
  EXPECT_EQ(Calls(), "start false,finish false");
  EXPECT_FALSE(videos.playing);
  EXPECT_FALSE(manager->Config().Path.has_value());
}

TEST_F(VideoCutsceneTest, MissingOrEscapingVideoStartsAndEndsAtOnce) {
  // One name has no file, the other climbs out of the video folder. The escaping one comes last
  // because the log is cleared on each pass and the check after the loop reads what this one left.
  for (const char* name : {"Missing.mp4", "../outside/Escape.mp4"}) {
    SCOPED_TRACE(name);
    Run("cgCalls = {}");
    logged.clear();
    int started = 0;
    manager->PlayCG(name, 1, [&] { ++started; }, false);
    // The frame is completed only if it was asked for, so the test holds whether the video is
    // turned down before or after that load.
    if (!loads.empty()) Complete(CGManager::VIDEO_CG_COMMON_UI_PATH, Frame());
    EXPECT_FALSE(Logged("CgPath does not exist!")) << logged;
    // The callback still runs once, so a caller waiting for the start is not left hanging, and the
    // scripts get a matching start and finish.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Calls(), "start false,finish false");
    EXPECT_TRUE(videos.path.empty());
    EXPECT_FALSE(manager->Config().Path.has_value());
    Steps(1);
  }
  EXPECT_TRUE(Logged("leaves the video folder"));
}

TEST_F(VideoCutsceneTest, FailedFrameLoadLetsALaterVideoPlay) {
  WriteVideo("Story.mp4");
  manager->PlayCG("Story.mp4", 1, nullptr, false);
  Complete(CGManager::VIDEO_CG_COMMON_UI_PATH, nullptr);
  EXPECT_FALSE(manager->Config().Path.has_value());
  EXPECT_EQ(stops, 1);
  // The same path at the same priority would be refused if the failed request were still current,
  // and a new entry in loads shows that the failure was not remembered as a result.
  manager->PlayCG("Story.mp4", 1, nullptr, false);
  ASSERT_EQ(loads.size(), 1u) << "the frame loads again";
  Complete(CGManager::VIDEO_CG_COMMON_UI_PATH, Frame());
  EXPECT_FALSE(videos.path.empty());
}

}  // namespace
}  // namespace client::test
