/*
 * Steps a frame harness and checks an audio source's playing flag against clip length, looping,
 * pausing and clip replacement, then checks how out-of-range settings are pulled back. Progress
 * comes only from the frames a test steps, so the step counts are picked around the frame where a
 * clip must end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/video/AudioSource.h"
#include "support/FrameHarness.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// At 30 frames a second a 1 s clip ends on the 30th frame after Play.
TEST(AudioSourceTest, PlaysUntilItsClipLengthHasPassedOnTheGameClock) {
  support::FrameHarness h;
  auto& source = h.CreateObject("Voice").AddComponent<AudioSource>();
  source.Play();
  EXPECT_FALSE(source.IsPlaying()) << "nothing plays without a clip";

  source.SetClip(std::make_shared<AudioClip>("hit.wav", 1.0f));
  source.Play();
  // At 1/30 s a frame, 29 frames come to 0.967 s of the 1 s clip; one more reaches its end.
  h.Step(29);
  EXPECT_TRUE(source.IsPlaying());
  h.Step(1);
  EXPECT_FALSE(source.IsPlaying());

  source.SetLoop(true);
  source.Play();
  h.Step(100);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  // A new clip stops the old one; playing again starts from the beginning.
  source.Play();
  source.SetClip(std::make_shared<AudioClip>("other.wav", 1.0f));
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceTest, TimeHeldDoesNotCountTowardsTheClip) {
  support::FrameHarness h;
  auto& source = h.CreateObject("Voice").AddComponent<AudioSource>();
  source.SetClip(std::make_shared<AudioClip>("hit.wav", 1.0f));
  source.Play();
  h.Step(15);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  // Sixty held frames last 2 s, twice the clip, so counting them would end it. Only 15 + 14 = 29
  // frames count before the last step.
  h.Step(60);
  source.UnPause();
  h.Step(14);
  EXPECT_TRUE(source.IsPlaying());
  h.Step(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceTest, SettingsStayInTheMixersRanges) {
  support::FrameHarness h;
  auto& source = h.CreateObject("Voice").AddComponent<AudioSource>();
  source.SetSpatialBlend(2.0f);
  source.SetPriority(-3);
  source.SetMinDistance(10.0f);
  // A maximum of 5 below the minimum of 10 is raised to 10.
  source.SetMaxDistance(5.0f);
  EXPECT_EQ(source.SpatialBlend(), 1.0f);
  EXPECT_EQ(source.Priority(), 0);
  EXPECT_EQ(source.MaxDistance(), 10.0f);
  source.SetMinDistance(-1.0f);
  EXPECT_EQ(source.MinDistance(), 0.0f);

  engine::AudioListener::SetVolume(1.5f);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
  engine::AudioListener::SetVolume(0.25f);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.25f);
  // The volume is static and outlives this test's harness.
  engine::AudioListener::SetVolume(1.0f);
}

}  // namespace
