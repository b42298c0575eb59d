// The manager over the engine's own audio: crossfading music channels, the gradual volume change,
// and the effect pool whose clips load after the request was answered.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/bundles/AudioClip.h"
#include "engine/bundles/TextAsset.h"
#include "engine/video/AudioSource.h"
#include "sound/CSoundMan.h"
#include "support/FrameHarness.h"

namespace {

using client::CSoundMan;
using Phase = CSoundMan::BgmChangePhase;

// Plays music and effects through the manager while asset loads are held back, so that a test
// decides when a clip arrives, comes too late or fails. The loader only queues a request in
// `pending`; Finish takes the oldest one for a path and runs its callback, and Frames moves the
// engine clock before the manager's tick. The volume heard is a product of two settings: music
// starts at 1 x 0.5 and effects at 0.5 x 0.8. Frames last 1/30 s, so 15 of them are half a second.
constexpr float kDt = 1.0f / 30.0f;

class CSoundManTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    man = CSoundMan::Instance();
    // The path comes as a view that may not outlive the call, so it is copied into a string.
    // Nothing is answered here; the request waits until a test calls Finish.
    man->SetAssetLoader([this](std::string_view path, std::function<void(engine::Object*)> done, bool,
                               std::string_view bundle) {
      EXPECT_EQ(bundle, "sound");
      pending.push_back({std::string(path), std::move(done)});
    });
    man->SetBGMVolume(1.0f);
    man->SetBGMSysVolume(0.5f);
    man->SetEffectVolume(0.5f);
    man->SetEffectSysVolume(0.8f);
  }

  // Nothing hands over null, as a failed load does. Text hands over an asset of the wrong type,
  // which must not be played.
  enum class Gives { Clip, Nothing, Text };
  // Finishes the oldest load of `path` with a clip of `seconds`, with nothing, or with a text.
  void Finish(const std::string& path, float seconds = 10.0f, Gives gives = Gives::Clip) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->path != path) continue;
      auto done = std::move(it->done);
      // The callback is moved out and its entry erased before it runs, because a callback that
      // asked for another load would push to the deque and invalidate the iterator.
      pending.erase(it);
      if (gives == Gives::Nothing) return done(nullptr);
      if (gives == Gives::Text) {
        // The text lives only until the callback returns, whereas clips stay in `clips`, since
        // sources go on using them after the load is answered.
        const auto text = std::make_shared<engine::TextAsset>(path, "not a clip");
        return done(text.get());
      }
      clips.push_back(std::make_shared<engine::AudioClip>(path, seconds));
      return done(clips.back().get());
    }
    ADD_FAILURE() << "no load of " << path << " is waiting";
  }
  // Frames of engine clock, each followed by the manager's tick as start-up drives it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.Step(1);
      man->Tick(kDt);
    }
  }
  // Not to be called after Reset(): the channel then has no source and this would dereference
  // null.
  engine::AudioSource& Background() const { return *man->BackgroundChannel().Item.Source(); }
  // Takes 0 to 15, and only once an accepted effect request has filled the pool. Turning effects
  // off or Reset() empties it.
  engine::AudioSource& Voice(int index) const { return *man->EffectPool()[static_cast<std::size_t>(index)]->Source(); }
  // The background channel playing `path` at full volume.
  void PlayingBackground(const std::string& path) {
    ASSERT_TRUE(man->PlayBackgroundMusic(path, 1.0f));
    Frames(1);
    Finish(path);
    Frames(31);
    ASSERT_EQ(man->BackgroundChannel().CurPhase, Phase::NONE);
    ASSERT_FLOAT_EQ(Background().Volume(), 0.5f);
  }

  struct Load {
    std::string path;
    std::function<void(engine::Object*)> done;
  };
  support::FrameHarness h;
  CSoundMan* man = nullptr;
  std::deque<Load> pending;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
};

TEST_F(CSoundManTest, MusicFadesOutThenTheNewClipFadesIn) {
  EXPECT_FALSE(man->PlayBackgroundMusic("Music_Login", 1.0f)) << "a sound-engine name is refused";
  ASSERT_TRUE(man->PlayBackgroundMusic("music/login.ogg", 1.0f));
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::OLD_FADE_OUT);
  Frames(1);  // nothing played before: straight to the fade-in, which waits for the clip
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NEW_FADE_IN);
  // Frames spent waiting for the clip do not count towards the fade. After these five, 15 more
  // from its arrival give half the volume, 0.25, not 20/30 of it.
  Frames(5);
  EXPECT_FALSE(Background().IsPlaying());
  Finish("music/login.ogg");
  Frames(15);  // half of the 1 s fade towards 1 x 0.5
  EXPECT_TRUE(Background().IsPlaying());
  EXPECT_TRUE(Background().Loop());
  EXPECT_NEAR(Background().Volume(), 0.25f, 0.001f);
  Frames(15);
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NONE);
  EXPECT_FLOAT_EQ(Background().Volume(), 0.5f);
  EXPECT_EQ(man->BackgroundChannel().Item.audioName, "music/login.ogg");

  ASSERT_TRUE(man->PlayBackgroundMusic("music/field.ogg", 0.5f));
  Frames(6);  // 0.2 s of a 0.5 s fade-out
  EXPECT_NEAR(Background().Volume(), 0.3f, 0.001f);
  EXPECT_TRUE(Background().IsPlaying());
  Frames(10);
  EXPECT_FALSE(Background().IsPlaying()) << "the old clip stops once silent";
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NEW_FADE_IN);
  Finish("music/field.ogg");
  Frames(1);
  EXPECT_EQ(Background().Clip()->Name(), "music/field.ogg");
  EXPECT_FALSE(man->IsClipCached("music/login.ogg")) << "the replaced clip is let go";
  Frames(15);
  EXPECT_FLOAT_EQ(Background().Volume(), 0.5f);

  // An empty name fades the channel out to nothing.
  ASSERT_TRUE(man->PlayBackgroundMusic("", 0.5f));
  Frames(17);
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NONE);
  EXPECT_EQ(Background().Clip(), nullptr);
  EXPECT_EQ(man->BackgroundChannel().Item.audioName, "");
}

// The volume goes on from where the fade-out left it, 0.25 after half of the 1 s, and the clip
// still on the source is reused without a second load to finish.
TEST_F(CSoundManTest, TheSameClipAskedForDuringItsFadeOutFadesBackIn) {
  PlayingBackground("music/a.ogg");
  ASSERT_TRUE(man->PlayBackgroundMusic("music/b.ogg", 1.0f));
  Frames(15);
  ASSERT_NEAR(Background().Volume(), 0.25f, 0.001f);
  ASSERT_TRUE(man->PlayBackgroundMusic("music/a.ogg", 0.5f));
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NEW_FADE_IN);
  Frames(6);  // rises at 0.5 / 0.5 s without restarting the clip
  EXPECT_NEAR(Background().Volume(), 0.45f, 0.001f);
  Frames(2);
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NONE);
  EXPECT_TRUE(Background().IsPlaying());
  EXPECT_EQ(Background().Clip()->Name(), "music/a.ogg");
  Finish("music/b.ogg");
  EXPECT_FALSE(man->IsClipCached("music/b.ogg")) << "a load no longer wanted is not kept";
}

// The speed comes from the target, not from the distance to it, so 1.5 s is the time a rise from
// silence to the target would take.
TEST_F(CSoundManTest, AVolumeChangeMovesOverOneAndAHalfSecondsOrAtOnce) {
  PlayingBackground("music/a.ogg");
  man->SetBGMVolume(0.4f);  // target 0.2, moving by 0.2 / 1.5 s a second: 2.25 s for 0.3
  man->ChangeBGMVolume(false);
  EXPECT_TRUE(man->BackgroundChannel().IsChanging);
  man->ChangeBGMVolume(true);
  EXPECT_FLOAT_EQ(Background().Volume(), 0.5f) << "an immediate change waits for the gradual one";
  Frames(15);
  EXPECT_NEAR(Background().Volume(), 0.5f - 0.2f / 3.0f, 0.001f);
  // 45 frames are 1.5 s and bring the volume to 0.5 - 0.2 = 0.3, still above the target. The 25
  // after them make 70, more than the 67.5 the whole way needs.
  Frames(30);
  EXPECT_TRUE(man->BackgroundChannel().IsChanging);
  Frames(25);  // past the target: landed on it
  EXPECT_FALSE(man->BackgroundChannel().IsChanging);
  EXPECT_FLOAT_EQ(Background().Volume(), 0.2f);

  man->SetBGMVolume(1.0f);
  man->ChangeBGMVolume(true);
  EXPECT_FLOAT_EQ(Background().Volume(), 0.5f);
}

// A speed taken from a target of 0 would be 0 / 1.5 = 0, and the change would never end. One frame
// therefore has to land on 0 and clear IsChanging.
TEST_F(CSoundManTest, ChangesTowardsSilenceEndAtOnce) {
  PlayingBackground("music/a.ogg");
  man->SetBGMVolume(0.0f);
  man->ChangeBGMVolume(false);
  Frames(1);
  EXPECT_FALSE(man->BackgroundChannel().IsChanging);
  EXPECT_EQ(Background().Volume(), 0.0f);

  // The fade-out of a channel heard at a volume the player has since turned to 0.
  man->SetBGMVolume(1.0f);
  man->ChangeBGMVolume(true);
  man->SetBGMVolume(0.0f);
  // The source is still at 0.5 while the setting is 0, so a fade-out speed drawn from the setting
  // would be 0 too. The old clip stops after one frame instead of 2 s.
  ASSERT_TRUE(man->PlayBackgroundMusic("music/b.ogg", 2.0f));
  Frames(1);
  EXPECT_EQ(man->BackgroundChannel().CurPhase, Phase::NEW_FADE_IN);
  EXPECT_FALSE(Background().IsPlaying());
}

TEST_F(CSoundManTest, EffectsAnswerAtOnceAndPlayWhenTheirClipHasLoaded) {
  EXPECT_EQ(man->Play3DAudio("Hit", {0, 0, 0}, 0, false), "") << "a sound-engine name is refused";
  EXPECT_EQ(man->PlayFootStepAudio("fx/step.wav", {0, 0, 0}, 0, false), "");
  engine::SceneObject& hand = h.CreateObject("Hand");
  hand.GetTransform().SetPosition({1, 2, 3});
  EXPECT_EQ(man->Play2DAudio("fx/click.wav", 0, false), "effect0");
  // The path starts with a zero-width space that must not reach the loader: Finish below finds
  // this load under plain fx/swing.wav.
  EXPECT_EQ(man->PlayAttached3DAudio("\u200Bfx/swing.wav", &hand.GetTransform(), 0, true), "effect1");
  ASSERT_EQ(man->EffectPool().size(), 16u);
  EXPECT_EQ(Voice(15).MinDistance(), 10.0f);
  EXPECT_EQ(Voice(15).MaxDistance(), 30.0f);
  EXPECT_FALSE(Voice(0).IsPlaying());

  Finish("fx/click.wav", 0.5f);
  Finish("fx/swing.wav");
  EXPECT_TRUE(Voice(0).IsPlaying());
  EXPECT_FLOAT_EQ(Voice(0).Volume(), 0.4f);
  EXPECT_EQ(Voice(0).SpatialBlend(), 0.0f);
  EXPECT_EQ(Voice(1).SpatialBlend(), 1.0f);
  EXPECT_TRUE(Voice(1).Loop());
  EXPECT_EQ(Voice(1).GetSceneObject().GetTransform().Position(), glm::vec3(1, 2, 3));
  hand.GetTransform().SetPosition({4, 0, 0});
  Frames(1);
  EXPECT_EQ(Voice(1).GetSceneObject().GetTransform().Position(), glm::vec3(4, 0, 0)) << "the voice follows";
  Frames(15);
  EXPECT_FALSE(Voice(0).IsPlaying()) << "the click's half second has passed";

  ASSERT_EQ(man->Play2DAudio("fx/missing.wav", 0, false), "effect0") << "the ended voice is free again";
  // A load without a result must give the voice back. Its loading mark drops to 0 and its name is
  // cleared, so the next request gets effect0 again.
  Finish("fx/missing.wav", 0.0f, Gives::Nothing);
  EXPECT_EQ(man->EffectPool()[0]->isLoading, 0);
  EXPECT_EQ(man->EffectPool()[0]->audioName, "");
  EXPECT_FALSE(Voice(0).IsPlaying());
  EXPECT_TRUE(h.LogContains("CSoundMan: failed to load fx/missing.wav"));
  ASSERT_EQ(man->Play2DAudio("fx/readme.txt", 0, false), "effect0");
  Finish("fx/readme.txt", 0.0f, Gives::Text);
  EXPECT_EQ(man->EffectPool()[0]->isLoading, 0);
  EXPECT_FALSE(Voice(0).IsPlaying());
  EXPECT_TRUE(h.LogContains("CSoundMan: fx/readme.txt is not an audio clip"));
}

// A voice still loading cannot be taken over, so with 16 loads waiting even priority 9 is refused.
// Once voice 0 plays, a request needs at least that voice's priority of 1 to get it.
TEST_F(CSoundManTest, TheEffectPoolRefusesWhenItsCandidateIsStillLoading) {
  for (int i = 0; i < 16; ++i) ASSERT_EQ(man->Play2DAudio("fx/a.wav", 1, false), "effect" + std::to_string(i));
  EXPECT_EQ(man->Play2DAudio("fx/b.wav", 9, false), "") << "every voice waits for its clip";
  Finish("fx/a.wav");
  ASSERT_TRUE(Voice(0).IsPlaying());
  // The one voice that plays is given up before any voice still loading, whatever the priority.
  EXPECT_EQ(man->Play2DAudio("fx/b.wav", 0, false), "") << "a lower priority does not take it";
  EXPECT_EQ(man->Play2DAudio("fx/b.wav", 1, false), "effect0");
  EXPECT_TRUE(Voice(0).IsPlaying()) << "the old sound goes on until the new clip is there";
  EXPECT_EQ(man->Play2DAudio("fx/b.wav", 9, false), "");
}

// The pool is emptied while two loads are out. One answers while effects are off, the other after
// they are on again; neither may touch a voice that is gone or start one in the pool made later.
TEST_F(CSoundManTest, ALoadThatFinishesAfterEffectsWereTurnedOffPlaysNothing) {
  ASSERT_EQ(man->Play3DAudio("fx/boom.wav", {2, 0, 0}, 0, false), "effect0");
  ASSERT_EQ(man->Play2DAudio("fx/click.wav", 0, false), "effect1");
  man->EnableEffectAudio(false);
  EXPECT_TRUE(man->EffectPool().empty());
  EXPECT_EQ(man->Play2DAudio("fx/click.wav", 0, false), "");
  Finish("fx/boom.wav");
  man->EnableEffectAudio(true);
  Finish("fx/click.wav");
  // The step lets the removed objects go before they are looked for. Finding none also shows that
  // switching effects on does not build the pool; the next accepted request does.
  h.Step(1);
  EXPECT_EQ(h.Find("effect0"), nullptr) << "the emptied pool's objects are gone";
  EXPECT_EQ(man->Play2DAudio("fx/other.wav", 0, false), "effect0");
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(Voice(i).IsPlaying()) << i;
}

// When a voice is named, clip and voice must both match; otherwise the first voice with that clip
// is stopped. Both stop calls work on one pool: Stop3DAudio also ends voices started by
// Play2DAudio.
TEST_F(CSoundManTest, StopCancelsALoadingVoiceAndHandlesOnlyTheFirstMatch) {
  ASSERT_EQ(man->Play2DAudio("fx/a.wav", 0, false), "effect0");
  man->Stop2DAudio("fx/a.wav", "effect7");  // another voice's name: left alone
  man->Stop3DAudio("fx/a.wav", "effect0");
  Finish("fx/a.wav");
  EXPECT_FALSE(Voice(0).IsPlaying());

  // Cancelled and asked for again elsewhere: only the newer request's load places the voice.
  ASSERT_EQ(man->Play3DAudio("fx/b.wav", {1, 0, 0}, 0, false), "effect0");
  man->Stop3DAudio("fx/b.wav", "");
  // The voice is free at once after the cancel, though its first load is still queued. That stale
  // answer comes first and must not start the sound at x = 1; only the second load starts it, at x
  // = 5.
  ASSERT_EQ(man->Play3DAudio("fx/b.wav", {5, 0, 0}, 0, true), "effect0");
  Finish("fx/b.wav");
  EXPECT_FALSE(Voice(0).IsPlaying());
  EXPECT_EQ(man->EffectPool()[0]->isLoading, 1);
  Finish("fx/b.wav");
  EXPECT_TRUE(Voice(0).IsPlaying());
  EXPECT_TRUE(Voice(0).Loop());
  EXPECT_EQ(Voice(0).GetSceneObject().GetTransform().Position(), glm::vec3(5, 0, 0));
  man->Stop3DAudio("fx/b.wav", "");

  // Both play from the cache once the channel has the clip.
  PlayingBackground("fx/loop.wav");
  ASSERT_EQ(man->Play2DAudio("fx/loop.wav", 0, true), "effect0");
  ASSERT_EQ(man->Play2DAudio("fx/loop.wav", 0, true), "effect1");
  ASSERT_TRUE(Voice(0).IsPlaying() && Voice(1).IsPlaying());
  man->Stop2DAudio("fx/loop.wav", "");
  EXPECT_FALSE(Voice(0).IsPlaying());
  EXPECT_TRUE(Voice(1).IsPlaying());
  man->Stop3DAudio("fx/loop.wav", "effect1");
  EXPECT_FALSE(Voice(1).IsPlaying());
}

TEST_F(CSoundManTest, SwitchesAndResetKeepTheirOwnState) {
  PlayingBackground("music/a.ogg");
  man->EnableBackgroundMusic(false);
  EXPECT_FALSE(Background().IsPlaying());
  EXPECT_TRUE(man->PlayBackgroundMusic("music/b.ogg", 1.0f)) << "a disabled channel answers true";
  // A disabled channel asks for no clip, so switching it on resumes the one it had instead of
  // waiting for music/b.ogg.
  EXPECT_TRUE(pending.empty());
  man->EnableBackgroundMusic(true);
  EXPECT_TRUE(Background().IsPlaying()) << "the channel's clip plays again";

  man->OnEnterGameWorld();
  man->OnFinishEnterWorld("SampleField");
  man->OnLoadingShow(true);
  EXPECT_FALSE(man->CanPlayEffect());
  man->Play2DAudio("fx/a.wav", 0, false);
  man->Reset();
  EXPECT_FALSE(man->CanPlayEffect()) << "the loading screen outlives a reset";
  EXPECT_EQ(man->BackgroundChannel().Item.Source(), nullptr);
  EXPECT_FLOAT_EQ(man->BackgroundChannel().FadeInTime, 2.0f);
  EXPECT_TRUE(man->EffectPool().empty());
  EXPECT_FALSE(man->IsClipCached("music/a.ogg"));
  h.Step(1);
  EXPECT_EQ(h.Find("background"), nullptr);
  EXPECT_NE(h.Find("CSoundMan/Listener"), nullptr);
  EXPECT_EQ(man->Volume(), 1.0f);
}

}  // namespace

