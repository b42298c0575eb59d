/*
 * Drives the video player manager frame by frame and checks the order of its callbacks, what is
 * shown on screen and which temporary textures it holds. The main video goes through Play, which
 * records "start" and "end" entries in a shared list, while Frames alternates the manager's tick
 * with an engine step. Each accepted video must answer its start once and then its end once,
 * whether it finishes, is stopped, is replaced or fails. Video units are separate players attached
 * to scene objects, and their tests follow the texture count through adding, removal and
 * destruction. The manager outlives single tests, so the fixture clears leftover units and static
 * queries.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/video/Mp4Header.h"
#include "session/sdk/VideoPlayerManager.h"
#include "support/FrameHarness.h"

namespace {

using client::SizeMode;
using client::VideoPlayerManager;
using engine::RenderTexture;

// Every frame of the harness is 1/30 s: a 1.5 s video is prepared in the frame after the call,
// shown in the next and ends 45 frames later.
constexpr int kPrepareAndShow = 2;
constexpr int kFramesOfAVideo = 45;

// Builds a scene with a panel root and a main camera and publishes both through client::Main,
// where the manager finds them. The resource root points at the sample app, which supplies the
// video panel.
class VideoPlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::HarnessOptions options;
    options.resourceRoot = std::filesystem::path(SAMPLE_APP_DIR);
    harness = std::make_unique<support::FrameHarness>(options);
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    engine::SceneObject& root = harness->CreateObject("PanelRoot");
    engine::ui::EnsureRectTransform(root);
    client::Main::PanelRoot = &root.GetTransform();
    client::Main::Main3DCamera = &harness->CreateObject("Main Camera").AddComponent<engine::Camera>();
    manager = VideoPlayerManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->Tick(0.0f);  // forgets the units of earlier tests
    // Taken after old units are gone and before Init, so it leaves out the main video's own
    // texture. A test with no units left therefore expects heldBefore + 1.
    heldBefore = RenderTexture::TemporaryHeldCount();
    manager->Init();
    harness->Step();
  }

  void TearDown() override {
    // Both queries are static and would otherwise stay in place for the next test, where a touch
    // that is always down could stop its videos.
    VideoPlayerManager::SetTouchQuery(nullptr);
    VideoPlayerManager::SetMusicVolumeQuery(nullptr);
    harness.reset();
    client::Main::Reset();
  }

  // Writes a file that holds only a movie header, with 1000 time units per second: 1.5 seconds
  // becomes a duration of 1500. That is enough for the player to prepare it and count its frames.
  std::string Movie(const std::string& name, double seconds = 1.5) {
    const auto bytes = engine::video::WriteMp4MovieHeader({1000, static_cast<uint64_t>(seconds * 1000.0)});
    const std::filesystem::path path = harness->RunDir() / name;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Frames with the manager's tick, as start-up runs it.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The tick comes before the step, so it acts on the state the previous frame left behind.
      manager->Tick(harness->Engine().GetTime().DeltaTime());
      harness->Step();
    }
  }

  // Starts a video whose callbacks add "start tag" and "end tag" to calls. They copy the tag,
  // because they can run many frames after this function has returned.
  void Play(const std::string& path, const std::string& tag, bool loop = false, bool stopOnClick = false,
            engine::ui::RawImage* image = nullptr, SizeMode sm = SizeMode::CG, bool pauseOnFirstFrame = false) {
    // The order differs from the parameters of Play: PlayVideo takes pauseOnFirstFrame between
    // loop and stopOnClick. All three are bool, so a mix-up would still compile.
    manager->PlayVideo(
        path, image, [this, tag] { calls.push_back("start " + tag); }, [this, tag] { calls.push_back("end " + tag); },
        loop, pauseOnFirstFrame, stopOnClick, sm);
  }

  // The rect size set here is what SizeMode::Custom turns into the texture size.
  engine::ui::RawImage& ImageOfSize(float width, float height) {
    engine::SceneObject& object = harness->CreateObject("Img_Target", client::Main::PanelRoot.Get());
    engine::ui::EnsureRectTransform(object).SetSizeDelta(glm::vec2(width, height));
    return object.AddComponent<engine::ui::RawImage>();
  }

  bool CameraOn() const { return client::Main::Main3DCamera->Enabled(); }

  // Held by pointer so that SetUp can pass the options and TearDown can destroy it before
  // client::Main is reset.
  std::unique_ptr<support::FrameHarness> harness;
  VideoPlayerManager* manager = nullptr;
  size_t heldBefore = 0;
  std::vector<std::string> calls;
};

TEST_F(VideoPlayerManagerTest, AVideoPlaysFullScreenToItsEndAndLeavesNothingShown) {
  ASSERT_NE(manager->DefaultPanel(), nullptr);
  ASSERT_NE(manager->DefaultImage(), nullptr);
  EXPECT_FALSE(manager->DefaultPanel()->ActiveSelf());
  RenderTexture* texture = manager->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 1280);
  EXPECT_EQ(texture->Height(), 720);
  EXPECT_EQ(texture->Format(), engine::RenderTextureFormat::RGB565);
  EXPECT_EQ(texture->Depth(), 0);
  // rfind from position 0 tests for a prefix, since the rest of the name may vary.
  EXPECT_EQ(texture->Name().rfind("VideoPlayerRT", 0), 0u) << texture->Name();
  VideoPlayerManager::SetMusicVolumeQuery([] { return std::optional<float>(0.8f); });

  Play(Movie("a.mp4"), "a");
  // The panel appears with the call itself, before the video is prepared or any frame has run.
  EXPECT_TRUE(manager->DefaultPanel()->ActiveSelf());
  EXPECT_EQ(manager->DefaultImage()->GetRenderTexture(), texture);
  auto* fitter = manager->DefaultImage()->GetComponent<engine::ui::AspectRatioFitter>();
  // Envelope keeps the aspect ratio of 1280 to 720 and covers the whole parent, cropping what
  // sticks out.
  EXPECT_EQ(fitter->GetAspectMode(), engine::ui::AspectRatioFitter::AspectMode::EnvelopeParent);
  EXPECT_FLOAT_EQ(fitter->AspectRatio(), 1280.0f / 720.0f);
  EXPECT_FLOAT_EQ(manager->Player()->GetTargetAudioSource(0)->Volume(), 0.8f);

  Frames(kPrepareAndShow);
  EXPECT_EQ(calls, (std::vector<std::string>{"start a"}));
  EXPECT_TRUE(manager->IsPlaying());
  // The main camera is off while the video plays full screen and has to come back on every way
  // out, which the tests for stopping and failing check as well.
  EXPECT_FALSE(CameraOn());
  EXPECT_NE(texture->Pixels()[0], 0u);
  Frames(kFramesOfAVideo);
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a"}));
  EXPECT_FALSE(manager->IsPlaying());
  EXPECT_TRUE(CameraOn());
  EXPECT_FALSE(manager->DefaultPanel()->ActiveSelf());
  EXPECT_EQ(manager->DefaultImage()->GetRenderTexture(), nullptr);
  // The texture is cleared at the end, because the next video reuses it and would otherwise begin
  // with the last picture of this one.
  EXPECT_EQ(texture->Pixels()[0], 0u);
  EXPECT_TRUE(harness->LogContains("VideoPlayerManager ended a.mp4"));

  // The story video after the opening one: it plays in its turn.
  Play(Movie("b.mp4"), "b", true);
  Frames(kPrepareAndShow);
  EXPECT_EQ(calls.back(), "start b");
  EXPECT_TRUE(manager->IsPlaying());
}

// Start-up keeps the manager as its video player for the whole run.
TEST_F(VideoPlayerManagerTest, TheManagerOutlivesASceneLoad) {
  // Loading another scene destroys the objects of the first. The missing camera proves that this
  // happened, so the unchanged manager pointer means something.
  engine::SceneManager& scenes = harness->Engine().GetSceneManager();
  scenes.Register("World", engine::SceneDescription{});
  ASSERT_NE(scenes.LoadScene("World"), nullptr);
  harness->Step();
  EXPECT_EQ(harness->Find("Main Camera"), nullptr);  // the boot scene is gone
  EXPECT_EQ(VideoPlayerManager::Instance(), manager);
  EXPECT_NE(manager->Player(), nullptr);
}

TEST_F(VideoPlayerManagerTest, ASecondVideoEndsTheFirstWhetherItPlaysOrStillPrepares) {
  Play(Movie("a.mp4"), "a");
  Frames(kPrepareAndShow + 5);
  Play(Movie("b.mp4"), "b");
  // No frame has run since b was requested: the end of a is answered inside the second PlayVideo
  // call.
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a"}));
  // b is still preparing when c comes: b answers both, in order, before c begins.
  Play(Movie("c.mp4"), "c");
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a", "start b", "end b"}));
  // Only c is left, so two frames to prepare and show it plus 45 to play it bring both of its
  // answers.
  Frames(kPrepareAndShow + kFramesOfAVideo);
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a", "start b", "end b", "start c", "end c"}));
}

TEST_F(VideoPlayerManagerTest, StoppingAVideoStillPreparingAnswersItsStartThenItsEndOnce) {
  // Callers wait on these: a start left pending would be called for a video that never came, or
  // by the next video's stop.
  Play(Movie("a.mp4"), "a");
  // Stopped before the first frame, so both answers must come from StopVideo itself.
  manager->StopVideo();
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a"}));
  Frames(kPrepareAndShow + kFramesOfAVideo);
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a"})) << "a stopped video answers nothing more";
  EXPECT_FALSE(manager->IsPlaying());
  EXPECT_FALSE(manager->DefaultPanel()->ActiveSelf());
}

TEST_F(VideoPlayerManagerTest, ALoopingVideoEndsOnceAndPlaysOn) {
  Play(Movie("loop.mp4", 0.5), "loop", true);
  // Half a second is 15 frames, so this covers four passes of the video while only the first may
  // report an end.
  Frames(kPrepareAndShow + 4 * 15);
  EXPECT_EQ(calls, (std::vector<std::string>{"start loop", "end loop"}));
  EXPECT_TRUE(manager->IsPlaying());
  EXPECT_TRUE(manager->DefaultPanel()->ActiveSelf());
  // Its log says it goes on, once, and never that it ended.
  EXPECT_TRUE(harness->LogContains("VideoPlayerManager loop.mp4 reached its end and loops: it plays on from the start"));
  EXPECT_FALSE(harness->LogContains("VideoPlayerManager ended loop.mp4"));
  manager->StopVideo();
  // The loop has already reported its end, so stopping it adds no second one.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(CameraOn());
}

TEST_F(VideoPlayerManagerTest, AVideoThatCannotStartStillAnswersStartThenEnd) {
  Play((harness->RunDir() / "missing.mp4").string(), "missing");
  // A failure to open isn't answered inside the call but in the following frame, so the caller has
  // returned from PlayVideo before its callbacks run.
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start missing", "end missing"}));
  EXPECT_TRUE(harness->LogContains("VideoPlayer got error: cannot open"));
  EXPECT_FALSE(manager->DefaultPanel()->ActiveSelf());
  EXPECT_TRUE(CameraOn());
}

// Runs without the fixture, because here the harness must have no resource root. The manager then
// has no player and answers start and end inside PlayVideo, so callers waiting for them aren't
// left hanging.
TEST(VideoPlayerManagerWithoutPanel, AVideoEndsAtOnce) {
  support::FrameHarness bare;  // no packaged resources, so no video panel
  VideoPlayerManager* manager = VideoPlayerManager::Instance();
  manager->Init();
  EXPECT_EQ(manager->Player(), nullptr);
  std::vector<std::string> calls;
  manager->PlayVideo((bare.RunDir() / "a.mp4").string(), nullptr, [&calls] { calls.push_back("start"); },
                     [&calls] { calls.push_back("end"); }, false, false, false, SizeMode::CG);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
  EXPECT_FALSE(manager->IsPlaying());
}

TEST_F(VideoPlayerManagerTest, ATouchStopsTheVideoOnlyWithStopOnClick) {
  // Reports a touch in every frame, so only the stopOnClick argument separates the two videos
  // below.
  VideoPlayerManager::SetTouchQuery([] { return true; });
  Play(Movie("a.mp4"), "a", false, false);
  Frames(kPrepareAndShow + 10);
  EXPECT_TRUE(manager->IsPlaying());
  EXPECT_EQ(calls, (std::vector<std::string>{"start a"}));
  manager->StopVideo();
  // StopVideo has just added "end a", which must not be mixed with the answers of b.
  calls.clear();
  Play(Movie("b.mp4"), "b", false, true);
  Frames(kPrepareAndShow + 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start b", "end b"}));
  EXPECT_FALSE(manager->IsPlaying());
  Frames(kFramesOfAVideo);
  // The full length of the video passes after the touch, and no second end may arrive.
  EXPECT_EQ(calls.size(), 2u);
}

// Plays four videos into the same image. Each call replaces the one before it, so the count of
// temporary textures shows whether the old texture was kept, exchanged or leaked.
TEST_F(VideoPlayerManagerTest, ACustomSizeReusesItsTextureUntilTheSizeChanges) {
  engine::ui::RawImage& image = ImageOfSize(640.0f, 360.0f);
  Play(Movie("a.mp4"), "a", false, false, &image, SizeMode::Custom);
  RenderTexture* texture = manager->Texture();
  EXPECT_EQ(texture->Width(), 640);
  EXPECT_EQ(texture->Height(), 360);
  EXPECT_EQ(image.GetRenderTexture(), texture);
  EXPECT_FALSE(manager->DefaultPanel()->ActiveSelf());
  // Counted with one 640 x 360 texture in use. The change to 320 x 180 further down must give that
  // one back as it takes the new one, leaving the count as it is.
  const size_t held = RenderTexture::TemporaryHeldCount();
  Play(Movie("b.mp4"), "b", false, false, &image, SizeMode::Custom);
  EXPECT_EQ(manager->Texture(), texture);
  engine::ui::EnsureRectTransform(image.GetSceneObject()).SetSizeDelta(glm::vec2(320.0f, 180.0f));
  Play(Movie("c.mp4"), "c", false, false, &image, SizeMode::Custom);
  EXPECT_EQ(manager->Texture()->Width(), 320);
  EXPECT_EQ(RenderTexture::TemporaryHeldCount(), held);
  Play(Movie("d.mp4"), "d", false, false, &image, SizeMode::UI);
  // The UI mode ignores the image's 320 x 180 and uses a size of its own.
  EXPECT_EQ(manager->Texture()->Height(), 960);
}

TEST_F(VideoPlayerManagerTest, PauseOnTheFirstFrameWaitsForContinue) {
  Play(Movie("a.mp4"), "a", false, false, nullptr, SizeMode::CG, true);
  // Five frames more than an unpaused video needs to finish, so the missing end shows that it is
  // really waiting.
  Frames(kPrepareAndShow + kFramesOfAVideo + 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"start a"}));
  EXPECT_FALSE(manager->IsPlaying());
  manager->ContinueVideo();
  // One frame to resume, then the full 45, since nothing was played during the pause.
  Frames(1 + kFramesOfAVideo);
  EXPECT_EQ(calls, (std::vector<std::string>{"start a", "end a"}));
}

TEST_F(VideoPlayerManagerTest, AUnitWaitsOnItsFirstFrameUntilAnImageShowsIt) {
  engine::SceneObject& unit = harness->CreateObject("Unit");
  engine::ui::RawImage& image = ImageOfSize(200.0f, 100.0f);
  engine::VideoPlayer* player = VideoPlayerManager::AddVideoUnit(&unit, Movie("unit.mp4", 1.0));
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsLooping());
  EXPECT_EQ(VideoPlayerManager::VideoUnitCount(), 1u);
  // 60 frames are two seconds, twice the length of this looping video. Still being at frame 0
  // means it was held there and didn't just come round again.
  Frames(60);
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Frame(), 0);

  VideoPlayerManager::ActivatedVideoUnit(&unit, &image.GetSceneObject());
  EXPECT_EQ(image.GetRenderTexture(), player->TargetTexture());
  Frames(10);
  // Video and harness both advance 30 frames a second, so ten steps move the player from frame 0
  // to exactly 10.
  EXPECT_EQ(player->Frame(), 10);
  // Paused from outside, the tick plays an active unit again.
  player->Pause();
  Frames(3);
  EXPECT_TRUE(player->IsPlaying());
  VideoPlayerManager::DeactivateVideoUnit(&unit);
  // After deactivation the tick must leave the player paused, unlike the pause from outside above,
  // so the frame number may not move.
  const int64_t frame = player->Frame();
  Frames(10);
  EXPECT_EQ(player->Frame(), frame);

  // Fetched before the removal, which detaches the texture from the player; the check for cleared
  // pixels needs the pointer afterwards.
  RenderTexture* texture = player->TargetTexture();
  EXPECT_TRUE(VideoPlayerManager::RemoveVideoUnit(&unit));
  EXPECT_EQ(player->TargetTexture(), nullptr);
  EXPECT_EQ(texture->Pixels()[0], 0u);
  EXPECT_EQ(RenderTexture::TemporaryHeldCount(), heldBefore + 1);  // the main video's own
  // A second removal finds nothing and says so, and a null object is refused with a null player
  // instead of being registered.
  EXPECT_FALSE(VideoPlayerManager::RemoveVideoUnit(&unit));
  EXPECT_EQ(VideoPlayerManager::AddVideoUnit(nullptr, "x.mp4"), nullptr);
}

TEST_F(VideoPlayerManagerTest, AddingARegisteredUnitAgainGivesBackItsOldTexture) {
  engine::SceneObject& unit = harness->CreateObject("Unit");
  VideoPlayerManager::AddVideoUnit(&unit, Movie("unit.mp4"));
  // Counted with the unit's first texture in use. Each repeated add must release the old texture
  // before or after taking a new one, so neither this count nor the number of units grows.
  const size_t held = RenderTexture::TemporaryHeldCount();
  VideoPlayerManager::AddVideoUnit(&unit, Movie("unit.mp4"));
  VideoPlayerManager::AddVideoUnit(&unit, Movie("unit.mp4"));
  EXPECT_EQ(RenderTexture::TemporaryHeldCount(), held);
  EXPECT_EQ(VideoPlayerManager::VideoUnitCount(), 1u);
  Frames(5);
  // Adding a unit again doesn't activate it: it still waits on its first frame.
  EXPECT_FALSE(unit.GetComponent<engine::VideoPlayer>()->IsPlaying());

  // A unit destroyed without being removed gives its texture back at the next tick.
  engine::Object::Destroy(&unit);
  // Two frames, so that the first step can carry out the destruction and the second tick can find
  // the unit's object gone.
  Frames(2);
  EXPECT_EQ(VideoPlayerManager::VideoUnitCount(), 0u);
  EXPECT_EQ(RenderTexture::TemporaryHeldCount(), held - 1);
}

}  // namespace
