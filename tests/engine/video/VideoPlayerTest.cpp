/*
 * Runs a video player on tiny files that hold just a movie header, and records its events in order
 * to check preparing, starting, looping, pausing, errors and drawing to a target texture. Play
 * only requests playback: the first frame prepares the video, the second starts it at frame 0, and
 * later frames advance it. The step counts therefore begin with 2 frames before any playing time.
 * A last test follows a texture reference through the temporary pool.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/video/Mp4Header.h"
#include "engine/video/VideoPlayer.h"
#include "support/FrameHarness.h"

namespace {

using engine::VideoPlayer;

// With a time scale of 1000 the duration is in milliseconds: 1.5 s is stored as 1500. Fractions of
// a millisecond are cut off.
std::string WriteMovie(const std::filesystem::path& dir, const std::string& name, double seconds) {
  const auto bytes = engine::video::WriteMp4MovieHeader({1000, static_cast<uint64_t>(seconds * 1000.0)});
  const std::filesystem::path path = dir / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

struct Events {
  std::vector<std::string> seen;
  // The callbacks keep this object's address, so it must stay in place for as long as the player
  // can raise events.
  void Watch(VideoPlayer& player) {
    player.PrepareCompleted().Add([this](VideoPlayer&) { seen.push_back("prepared"); });
    player.Started().Add([this](VideoPlayer&) { seen.push_back("started"); });
    player.LoopPointReached().Add([this](VideoPlayer&) { seen.push_back("loop"); });
    player.ErrorReceived().Add([this](VideoPlayer&, const std::string& m) { seen.push_back("error " + m); });
  }
  // Matches whole entries. Errors are stored with their message attached, so counting plain
  // "error" would find none of them.
  size_t Count(const std::string& name) const { return static_cast<size_t>(std::count(seen.begin(), seen.end(), name)); }
};

class VideoPlayerTest : public ::testing::Test {
 protected:
  support::FrameHarness harness;
  // Members are initialised in the order they are declared, so the harness has to come before the
  // player it creates.
  VideoPlayer& player = harness.CreateObject("Video").AddComponent<VideoPlayer>();
  Events events;
  void SetUp() override {
    player.SetPlayOnAwake(false);
    events.Watch(player);
  }
};

// The video keeps its own pace: a slowed or stopped game clock does not hold it.
TEST_F(VideoPlayerTest, PlaysToItsEndOnTheUnscaledClock) {
  player.SetUrl(WriteMovie(harness.RunDir(), "a.mp4", 1.5));
  harness.Engine().GetTime().SetTimeScale(0.0f);
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_FALSE(player.IsPrepared());
  harness.Step();
  ASSERT_EQ(events.seen, (std::vector<std::string>{"prepared"}));
  EXPECT_DOUBLE_EQ(player.Length(), 1.5);
  harness.Step();
  EXPECT_EQ(events.seen.back(), "started");
  EXPECT_EQ(player.Frame(), 0);
  harness.Step(44);  // 44 frames of 1/30 s: just short of the end
  EXPECT_EQ(events.Count("loop"), 0u);
  EXPECT_TRUE(player.IsPlaying());
  harness.Step();
  EXPECT_EQ(events.Count("loop"), 1u);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsPrepared());
  // Two more seconds pass without a second loop event, so a finished video raises it once and then
  // rests.
  harness.Step(60);
  EXPECT_EQ(events.Count("loop"), 1u);

  // The next video is prepared anew, with its own length.
  player.SetUrl(WriteMovie(harness.RunDir(), "b.mp4", 0.5));
  EXPECT_FALSE(player.IsPrepared());
  player.Play();
  // Two frames prepare and start, then 15 frames play the 0.5 s. The count goes to 2 because the
  // first video's event is still recorded.
  harness.Step(2 + 15);
  EXPECT_DOUBLE_EQ(player.Length(), 0.5);
  EXPECT_EQ(events.Count("loop"), 2u);
}

TEST_F(VideoPlayerTest, ALoopingVideoReachesItsLoopPointEachRound) {
  player.SetUrl(WriteMovie(harness.RunDir(), "a.mp4", 1.0));
  player.SetLooping(true);
  player.Play();
  // Two frames to prepare and start, then three rounds of 30 frames for a 1 s video.
  harness.Step(2 + 3 * 30);
  EXPECT_EQ(events.Count("loop"), 3u);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_LT(player.Time(), 1.0);
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndPlayGoesOn) {
  player.SetUrl(WriteMovie(harness.RunDir(), "a.mp4", 1.0));
  player.Play();
  harness.Step(10);
  const int64_t frame = player.Frame();
  player.Pause();
  harness.Step(100);
  EXPECT_EQ(player.Frame(), frame);
  EXPECT_EQ(events.Count("loop"), 0u);
  player.Play();
  // Eight of the first ten frames were playing time, so 22 are left and 40 reach the end. Resuming
  // raises the started event again, hence two of them.
  harness.Step(40);
  EXPECT_EQ(events.Count("loop"), 1u);
  EXPECT_EQ(events.Count("started"), 2u);
}

TEST_F(VideoPlayerTest, FilesThatCannotPlayRaiseTheErrorAndStayUnprepared) {
  std::ofstream(harness.RunDir() / "text.mp4") << "not a movie";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {(harness.RunDir() / "missing.mp4").string(), "cannot open"},
      {(harness.RunDir() / "text.mp4").string(), "text.mp4: "},
      {"https://example.com/a.mp4", "only local files"},
      {"", "no video address"},
  };
  // The record is emptied for each address, and three frames are stepped so that an error raised
  // again on a later frame would show up as a second entry.
  for (const auto& [url, reason] : cases) {
    events.seen.clear();
    player.SetUrl(url);
    player.Play();
    harness.Step(3);
    ASSERT_EQ(events.seen.size(), 1u) << url;
    EXPECT_NE(events.seen[0].find(reason), std::string::npos) << events.seen[0];
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST_F(VideoPlayerTest, FrameReadyEventsComeOnlyWhenAskedFor) {
  player.SetUrl("file://" + WriteMovie(harness.RunDir(), "a.mp4", 1.0));
  std::vector<int64_t> frames;
  player.FrameReady().Add([&frames](VideoPlayer&, int64_t frame) { frames.push_back(frame); });
  player.Play();
  harness.Step(4);
  // By now the video has gone through frames 0, 1 and 2 with a subscriber attached but sending
  // off. Frames 3 and 4 are the next two, and the earlier ones are not sent afterwards.
  EXPECT_TRUE(frames.empty());
  player.SetSendFrameReadyEvents(true);
  harness.Step(2);
  EXPECT_EQ(frames, (std::vector<int64_t>{3, 4}));
}

TEST_F(VideoPlayerTest, TheTargetShowsAPictureOnceItStarts) {
  engine::RenderTexture* target = engine::RenderTexture::GetTemporary(8, 8, 0, engine::RenderTextureFormat::RGB565);
  target->Fill(glm::vec4(0.0f));
  player.SetRenderMode(engine::VideoRenderMode::RenderTexture);
  player.SetTargetTexture(target);
  player.SetUrl(WriteMovie(harness.RunDir(), "a.mp4", 1.0));
  player.Play();
  // This frame only prepares the video and leaves the cleared pixel as it was; the next one starts
  // it, and the pixel must then be opaque black as the texture packs it.
  harness.Step();
  EXPECT_EQ(target->Pixels()[0], 0u);
  harness.Step();
  EXPECT_EQ(target->Pixels()[0], engine::RenderTexture::Pack(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)));
  engine::RenderTexture::ReleaseTemporary(target);
}

// A player keeps no dead texture: once the pool drops it, the target reads as none.
TEST(RenderTextureRef, ATemporaryDroppedByThePoolReadsAsNone) {
  engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(4, 4);
  const engine::RenderTextureRef ref(texture);
  EXPECT_EQ(ref.Get(), texture);
  engine::RenderTexture::ReleaseTemporary(texture);
  EXPECT_EQ(ref.Get(), texture);  // released but kept: it may still be shown
  engine::RenderTexture::ReleaseFreeTemporaries();
  EXPECT_EQ(ref.Get(), nullptr);
  // A texture that never came from the pool resolves through a reference as well.
  engine::RenderTexture owned(2, 2, 0, engine::RenderTextureFormat::Default);
  EXPECT_EQ(engine::RenderTextureRef(&owned).Get(), &owned);
}

}  // namespace
