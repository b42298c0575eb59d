// The effect voice pools: free voices first, then stealing by priority and distance.
#include "SoundFixture.h"

#include <functional>
#include <map>
#include <vector>

namespace soundtest {
namespace {

using client::EffectSoundType;

class VoicePoolTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    banks.AlwaysLoadingBankList = {Bank("Fx.bnk")};
    AddBank("Fx.bnk", {"Hit", "Beat", "Voice", "Shout", "loop:Long"}, 5.0f);
    Start();
  }
  // Positions of the voices of a pool that play, by index.
  std::vector<int> Playing(EffectSoundType type) const {
    std::vector<int> ids;
    for (const auto& voice : man->Pool(type)) {
      if (voice->IsPlaying()) ids.push_back(voice->id);
    }
    return ids;
  }
  const client::EffectAudioSourceItem& Voice(EffectSoundType type, int index) const {
    return *man->Pool(type)[static_cast<std::size_t>(index)];
  }
};

TEST_F(VoicePoolTest, AThirteenthEqualRequestTakesTheFarthestVoiceUnlessItIsFartherStill) {
  for (int i = 0; i < 12; ++i) ASSERT_NE(man->Play3DAudio("Hit", {float(i + 1), 0, 0}, 1, false), "") << i;
  EXPECT_EQ(man->Pool(EffectSoundType::Effect3D).size(), 12u);
  // Voice 11 is the farthest (12 m); a request at 13 m is farther still and refused.
  EXPECT_EQ(man->Play3DAudio("Hit", {13, 0, 0}, 1, false), "");
  const std::string old = Voice(EffectSoundType::Effect3D, 11).PlayingIdText();
  const std::string taken = man->Play3DAudio("Hit", {12, 0, 0}, 1, false);
  ASSERT_NE(taken, "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 11).PlayingIdText(), taken);
  EXPECT_NE(taken, old);
  // The replaced sound was stopped on its object.
  EXPECT_EQ(sound->LiveEventsOn(client::WwiseSoundMan::GameObjectOf(Voice(EffectSoundType::Effect3D, 11).Object())).size(), 1u);
}

// All twelve voices play at one priority; the request is of that priority too. The choice is a
// pass in pool order in which a voice replaces the candidate only when it is farther by more than
// a millionth of a square metre, so ties keep the earlier voice.
TEST_F(VoicePoolTest, EqualPriorityChoiceKeepsPoolOrderOnTies) {
  struct Case {
    const char* what;
    std::map<int, glm::vec3> placed;  // voices not named here play at (0.1, 0, 0)
    glm::vec3 request;
    int taken;  // -1: refused
  };
  const std::vector<Case> cases = {
      {"the farthest is taken", {{4, {3, 0, 0}}, {9, {2, 0, 0}}}, {1, 0, 0}, 4},
      {"equally far voices give the first", {{3, {0, 0, 20}}, {8, {20, 0, 0}}}, {1, 0, 0}, 3},
      {"within a millionth is a tie", {{2, {0.5f, 0, 0}}, {4, {0.5000005f, 0, 0}}}, {0.1f, 0, 0}, 2},
      {"height counts", {{6, {0, 30, 0}}, {7, {20, 0, 0}}}, {1, 0, 0}, 6},
      {"as far as the farthest is taken", {{5, {0, 0, 7}}}, {7, 0, 0}, 5},
      {"farther than the farthest is refused", {{5, {0, 0, 7}}}, {0, 7.1f, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Long", "Hit"}) man->Stop3DAudio(name, "");
    for (int i = 0; i < 12; ++i) {
      const auto at = c.placed.find(i);
      ASSERT_NE(man->Play3DAudio("Long", at != c.placed.end() ? at->second : glm::vec3(0.1f, 0, 0), 1, false), "");
    }
    std::vector<std::string> before;
    for (int i = 0; i < 12; ++i) before.push_back(Voice(EffectSoundType::Effect3D, i).PlayingIdText());
    const std::string answer = man->Play3DAudio("Hit", c.request, 1, false);
    for (int i = 0; i < 12; ++i) {
      const client::EffectAudioSourceItem& voice = Voice(EffectSoundType::Effect3D, i);
      if (i == c.taken) {
        EXPECT_EQ(voice.PlayingIdText(), answer);
        EXPECT_EQ(voice.audioName, "Hit");
      } else {
        EXPECT_EQ(voice.PlayingIdText(), before[static_cast<std::size_t>(i)]) << i;
      }
    }
    EXPECT_EQ(answer.empty(), c.taken == -1);
  }
}

TEST_F(VoicePoolTest, FreeVoicesAreTakenInPoolOrderBeforeAnyIsStolen) {
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(man->Play3DAudio(i == 3 || i == 7 ? "Hit" : "Long", {float(i + 1), 0, 0}, 5, false), "");
  }
  h.StepSeconds(5.5f);  // voices 3 and 7 end; the nearest, 4 m and 8 m away
  // A lower priority than every playing voice still gets a free one, the first in pool order.
  ASSERT_NE(man->Play3DAudio("Hit", {30, 0, 0}, 0, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 3).priority, 0);
  ASSERT_NE(man->Play3DAudio("Hit", {30, 0, 0}, 0, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 7).priority, 0);
  // All play again: the two at priority 0 are the lowest, and the first of the equally far wins.
  ASSERT_NE(man->Play3DAudio("Long", {30, 0, 0}, 0, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 3).audioName, "Long");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 7).audioName, "Hit");
}

TEST_F(VoicePoolTest, TheChoiceIsMadeFromWhereTheListenerIsNow) {
  engine::Transform& host = Host({0, 0, 0});
  for (int i = 0; i < 12; ++i) ASSERT_NE(man->Play3DAudio("Long", {float(i + 1), 0, 0}, 1, false), "");
  host.SetPosition({12, 0, 0});
  man->Tick(0);
  // Voice 0 (at 1 m) is now the farthest, 11 m away; the request beside the listener takes it.
  ASSERT_NE(man->Play3DAudio("Hit", {12, 0, 0}, 1, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 0).audioName, "Hit");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 11).audioName, "Long");
}

// The listener's place and the voices' distances from it are kept between requests. The manager's
// node is moved here directly, twice, with a request between: each move must be seen by the next
// request, not only the first after the listener was last read.
TEST_F(VoicePoolTest, AListenerMovedBetweenRequestsIsSeenByEachOfThem) {
  engine::Transform& root = man->GetSceneObject().GetTransform();
  for (int i = 0; i < 12; ++i) ASSERT_NE(man->Play3DAudio("Long", {float(i + 1), 0, 0}, 1, false), "");
  root.SetPosition({13, 0, 0});
  // Voice 0 (at 1 m) is now the farthest, 12 m away.
  ASSERT_NE(man->Play3DAudio("Hit", {12.5f, 0, 0}, 1, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 0).audioName, "Hit");
  EXPECT_EQ(man->ListenerPosition(), glm::vec3(13, 0, 0));
  root.SetPosition({-20, 0, 0});
  // Voice 0, at 12.5 m, is the farthest again (from the place before, voice 1 would be).
  ASSERT_NE(man->Play3DAudio("Beat", {-19, 0, 0}, 1, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 0).audioName, "Beat");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 1).audioName, "Long");
  root.SetPosition({40, 0, 0});
  // Voice 0 now stands at -19 m, 59 m away (from the place before, voice 11 would be farthest).
  ASSERT_NE(man->Play3DAudio("Voice", {39, 0, 0}, 1, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 0).audioName, "Voice");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 11).audioName, "Long");
}

// A voice asked to stand where it already stands is not moved again; that holds only while its
// parent stays where it was. Here "AudioItems" moves with the manager's node between requests
// that take voice 0 for the same world position.
TEST_F(VoicePoolTest, AVoiceTakenAgainForTheSamePlaceIsPutThereAfterItsParentMoved) {
  engine::Transform& root = man->GetSceneObject().GetTransform();
  const glm::vec3 at(3, 0, 4);
  for (const glm::vec3 rootAt : {glm::vec3(0, 0, 0), glm::vec3(5, 0, 0), glm::vec3(5, 0, 0), glm::vec3(-7, 2, 1)}) {
    SCOPED_TRACE(rootAt.x);
    root.SetPosition(rootAt);
    ASSERT_NE(man->Play3DAudio("Hit", at, 0, false), "");
    const glm::vec3 placed = Voice(EffectSoundType::Effect3D, 0).Object()->GetTransform().Position();
    EXPECT_NEAR(placed.x, at.x, 1e-5f);
    EXPECT_NEAR(placed.y, at.y, 1e-5f);
    EXPECT_NEAR(placed.z, at.z, 1e-5f);
    man->Stop3DAudio("Hit", "");
  }
}

// Voice objects are resolved once and kept; one destroyed under the manager must be seen as gone
// on the next request.
TEST_F(VoicePoolTest, AVoiceWhoseObjectIsGoneRanksNearestAndIsNeverPlayed) {
  for (int i = 0; i < 12; ++i) ASSERT_NE(man->Play3DAudio("Long", {float(i + 1), 0, 0}, 1, false), "");
  ASSERT_NE(man->Play3DAudio("Long", {11.5f, 0, 0}, 1, false), "");  // voice 11 moves to 11.5 m
  engine::Object::DestroyImmediate(Voice(EffectSoundType::Effect3D, 11).Object());
  // The farthest voice has no object any more and counts as at the listener: voice 10 is taken.
  ASSERT_NE(man->Play3DAudio("Hit", {0.5f, 0, 0}, 1, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 10).audioName, "Hit");

  // A free voice without its object is still the candidate: the request is refused, and the voice
  // keeps the request's name.
  const std::string first = Voice(EffectSoundType::Effect3D, 0).PlayingIdText();
  man->Stop3DAudio("Long", first);
  ASSERT_FALSE(Voice(EffectSoundType::Effect3D, 0).IsPlaying());
  engine::Object::DestroyImmediate(Voice(EffectSoundType::Effect3D, 0).Object());
  EXPECT_EQ(man->Play3DAudio("Hit", {0.5f, 0, 0}, 1, false), "");
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 0).audioName, "Hit");
  EXPECT_FALSE(Voice(EffectSoundType::Effect3D, 0).IsPlaying());
}

TEST_F(VoicePoolTest, PriorityDecidesBeforeDistance) {
  for (int i = 0; i < 12; ++i) man->Play3DAudio("Hit", {float(i + 1), 0, 0}, 2, false);
  EXPECT_EQ(man->Play3DAudio("Hit", {0, 0, 0}, 1, false), "");
  man->Play3DAudio("Hit", {0.5f, 0, 0}, 3, false);  // takes voice 11, the farthest
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 11).priority, 3);
  // Now the lowest priority wins over distance: voice 10 (11 m) at priority 2, not voice 11.
  man->Play3DAudio("Hit", {0.5f, 0, 0}, 3, false);
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 10).priority, 3);
}

// Priorities mixed through the pool: the candidate drops to each lower priority met in pool order,
// and among the voices of the lowest the farthest beyond the tie is kept, whatever plays between.
TEST_F(VoicePoolTest, MixedPrioritiesGiveTheFarthestOfTheLowest) {
  struct Case {
    const char* what;
    std::map<int, std::pair<int, glm::vec3>> placed;  // the others play at priority 5, 10 m away
    int taken;
  };
  const std::vector<Case> cases = {
      {"lower ones after the first", {{4, {2, {1, 0, 0}}}, {8, {2, {3, 0, 0}}}}, 8},
      {"the first is the lowest", {{0, {1, {1, 0, 0}}}}, 0},
      {"the lowest after a farther one of its own", {{2, {2, {30, 0, 0}}}, {5, {1, {2, 0, 0}}}, {9, {1, {0, 2, 0}}}}, 5},
      {"lowest first near, then farther", {{1, {0, {0, 0, 1}}}, {6, {3, {40, 0, 0}}}, {11, {0, {0, 0, 4}}}}, 11},
      {"a higher one between keeps nothing", {{3, {1, {5, 0, 0}}}, {4, {9, {50, 0, 0}}}, {7, {1, {5, 0, 0}}}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Long", "Hit"}) man->Stop3DAudio(name, "");
    for (int i = 0; i < 12; ++i) {
      const auto at = c.placed.find(i);
      const auto [priority, pos] = at != c.placed.end() ? at->second : std::pair<int, glm::vec3>{5, {10, 0, 0}};
      ASSERT_NE(man->Play3DAudio("Long", pos, priority, false), "") << i;
    }
    ASSERT_NE(man->Play3DAudio("Hit", {0.5f, 0, 0}, 10, false), "");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Voice(EffectSoundType::Effect3D, i).audioName, i == c.taken ? "Hit" : "Long") << i;
  }
}

TEST_F(VoicePoolTest, ThreeDRequestsBeyondOneHundredMetresOfTheHostAreRefused) {
  Host({0, 0, 0});
  EXPECT_EQ(man->Play3DAudio("Hit", {100.1f, 0, 0}, 0, false), "");
  EXPECT_NE(man->Play3DAudio("Hit", {100.0f, 500.0f, 0}, 0, false), "");
  client::Main::HostPalyer = {};
  EXPECT_NE(man->Play3DAudio("Hit", {1000.0f, 0, 0}, 0, false), "");
}

TEST_F(VoicePoolTest, HeartbeatVoiceAndShoutRules) {
  const std::string first = man->Play2DHeartBeat("Beat", 0, false);
  const std::string second = man->Play2DHeartBeat("Beat", 0, false);
  ASSERT_NE(second, "");
  EXPECT_NE(first, second);
  EXPECT_EQ(sound->LiveEventsOn(client::WwiseSoundMan::GameObjectOf(Voice(EffectSoundType::Heartbeat2D, 0).Object())).size(), 1u);
  EXPECT_EQ(man->Play2DHeartBeat("", 0, false), "");
  EXPECT_TRUE(Playing(EffectSoundType::Heartbeat2D).empty());

  for (int i = 0; i < 3; ++i) ASSERT_NE(man->Play3DNpcShout("Shout", {0, 0, 0}, 0, false), "");
  EXPECT_EQ(Playing(EffectSoundType::NpcShout3D).size(), 3u);
  ASSERT_NE(man->Play3DNpcVoice("Voice", {0, 0, 0}, 0, false), "");
  EXPECT_TRUE(Playing(EffectSoundType::NpcShout3D).empty());
  EXPECT_EQ(man->Play3DNpcShout("Shout", {0, 0, 0}, 0, false), "");
  EXPECT_EQ(man->Play3DNpcVoice("", {0, 0, 0}, 0, false), "");
  EXPECT_FALSE(man->IsNpcVoicePlaying());
  EXPECT_NE(man->Play3DNpcShout("\u200BShout", {0, 0, 0}, 0, false), "");
}

TEST_F(VoicePoolTest, StopByNameOrByPlayingId) {
  const std::string a = man->Play3DAudio("Hit", {1, 0, 0}, 0, false);
  const std::string b = man->Play3DAudio("Hit", {2, 0, 0}, 0, false);
  engine::SceneObject& node = h.CreateObject("node");
  const std::string c = man->PlayAttached3DAudio("Hit", &node.GetTransform(), 0, false);
  man->Play3DAudio("Long", {3, 0, 0}, 0, false);
  man->Stop3DAudio("Hit", b);
  EXPECT_EQ(Playing(EffectSoundType::Effect3D), (std::vector<int>{0, 2}));
  man->Stop3DAudio("", "");
  EXPECT_EQ(Playing(EffectSoundType::Effect3D).size(), 2u);
  man->Stop3DAudio("Hit", "");
  EXPECT_EQ(Playing(EffectSoundType::Effect3D), std::vector<int>{2});
  EXPECT_TRUE(Playing(EffectSoundType::AttachEffect3D).empty());
  EXPECT_NE(c, "");
  EXPECT_NE(a, "");
}

TEST_F(VoicePoolTest, EndedVoicesComeFirstAndEqualTwoDVoicesGiveIndexZero) {
  for (int i = 0; i < 12; ++i) man->Play3DAudio(i == 5 ? "Hit" : "Long", {float(i + 1), 0, 0}, 9, false);
  h.StepSeconds(5.5f);  // "Hit" lasts 5 s
  EXPECT_FALSE(Voice(EffectSoundType::Effect3D, 5).IsPlaying());
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 5).audioName, "Hit");
  man->Play3DAudio("Hit", {20, 0, 0}, 0, false);
  EXPECT_TRUE(Voice(EffectSoundType::Effect3D, 5).IsPlaying());
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 5).priority, 0);

  for (int i = 0; i < 4; ++i) man->Play2DAudio("Long", 1, false);
  const std::string fifth = man->Play2DAudio("Long", 1, false);
  EXPECT_EQ(Voice(EffectSoundType::Effect2D, 0).PlayingIdText(), fifth);
  const std::string sixth = man->Play2DAudio("Long", 1, false);
  EXPECT_EQ(Voice(EffectSoundType::Effect2D, 0).PlayingIdText(), sixth);
  EXPECT_EQ(Playing(EffectSoundType::Effect2D).size(), 4u);
}

TEST_F(VoicePoolTest, VoicesKeepTheirPlaceWhileTheListenerFollowsTheHost) {
  engine::Transform& host = Host({0, 0, 0});
  engine::SceneObject& node = h.CreateObject("node");
  node.GetTransform().SetPosition({5, 0, 5});
  man->Play3DAudio("Long", {10, 0, 0}, 0, false);
  man->PlayAttached3DAudio("Long", &node.GetTransform(), 0, false);
  host.SetPosition({30, 0, 0});
  node.GetTransform().SetPosition({7, 1, 7});
  man->Tick(0);
  EXPECT_EQ(man->ListenerPosition(), glm::vec3(30, 0, 0));
  EXPECT_EQ(Voice(EffectSoundType::Effect3D, 0).Object()->GetTransform().Position(), glm::vec3(10, 0, 0));
  EXPECT_EQ(Voice(EffectSoundType::AttachEffect3D, 0).Object()->GetTransform().Position(), glm::vec3(7, 1, 7));

  // Attached requests are judged where their node is: one beside the listener takes the farthest
  // voice (24 m away) although the world origin is 30 m away.
  for (int i = 1; i < 12; ++i) man->PlayAttached3DAudio("Long", &host, 0, false);
  engine::SceneObject& near = h.CreateObject("near");
  near.GetTransform().SetPosition({29, 0, 0});
  EXPECT_NE(man->PlayAttached3DAudio("Long", &near.GetTransform(), 0, false), "");
  EXPECT_EQ(Voice(EffectSoundType::AttachEffect3D, 0).attachedPos.Get(), &near.GetTransform());
}

// What a choice reads of each voice is kept apart from the voices, so each way a voice changes
// must reach it before the next request. Twelve voices play "Long" at priority 5, voice i at
// i + 1 m; after each change the next request shows which voice the pool gives up.
TEST_F(VoicePoolTest, EveryChangeOfAVoiceIsSeenByTheNextChoice) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int sortId;  // of the request after the change, made at 10.5 m
    int taken;   // -1: refused
  };
  auto voiceId = [this](int index) { return Voice(EffectSoundType::Effect3D, index).PlayingIdText(); };
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, 0, -1},
      {"stopped by its playing id", [&] { man->Stop3DAudio("Long", voiceId(4)); }, 0, 4},
      {"ended by itself", [&] {
         ASSERT_NE(man->Play3DAudio("Hit", {12, 0, 0}, 5, false), "");  // voice 11, the farthest
         h.StepSeconds(5.5f);                                          // "Hit" ends, "Long" loops
       }, 0, 11},
      {"its post refused", [&] {
         sound->FailNextPost();
         EXPECT_EQ(man->Play3DAudio("Hit", {12, 0, 0}, 5, false), "");  // voice 11 stopped, not started
       }, 0, 11},
      {"taken at a higher priority", [&] { ASSERT_NE(man->Play3DAudio("Hit", {12, 0, 0}, 7, false), ""); }, 6, 10},
      {"taken nearer", [&] { ASSERT_NE(man->Play3DAudio("Hit", {0.5f, 0, 0}, 5, false), ""); }, 5, 10},
      {"all stopped with the world", [&] { man->OnWorldRelease(); }, 0, 0},
      {"the pools emptied", [&] {
         man->EnableEffectAudio(true);
         for (int i = 0; i < 11; ++i) ASSERT_NE(man->Play3DAudio("Long", {float(i + 1), 0, 0}, 5, false), "");
       }, 0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Long", "Hit", "Beat"}) man->Stop3DAudio(name, "");
    for (int i = 0; i < 12; ++i) ASSERT_NE(man->Play3DAudio("Long", {float(i + 1), 0, 0}, 5, false), "");
    c.change();
    std::vector<std::string> before;
    for (int i = 0; i < 12; ++i) before.push_back(voiceId(i));
    const std::string answer = man->Play3DAudio("Beat", {10.5f, 0, 0}, c.sortId, false);
    EXPECT_EQ(answer.empty(), c.taken == -1);
    for (int i = 0; i < 12; ++i) {
      if (i == c.taken) {
        EXPECT_EQ(voiceId(i), answer);
        EXPECT_EQ(Voice(EffectSoundType::Effect3D, i).audioName, "Beat");
      } else {
        EXPECT_EQ(voiceId(i), before[static_cast<std::size_t>(i)]) << i;
      }
    }
  }
}

TEST_F(VoicePoolTest, DisablingEffectsAndResetting) {
  man->Play3DAudio("Long", {1, 0, 0}, 0, false);
  man->EnableEffectAudio(false);
  EXPECT_EQ(man->Play3DAudio("Hit", {1, 0, 0}, 0, false), "");
  EXPECT_EQ(Playing(EffectSoundType::Effect3D), std::vector<int>{0});  // plays on to its end
  man->EnableEffectAudio(true);
  EXPECT_TRUE(man->Pool(EffectSoundType::Effect3D).empty());
  EXPECT_EQ(man->Pool(EffectSoundType::NpcVoice3D).size(), 1u);
  EXPECT_NE(man->Play3DAudio("Hit", {1, 0, 0}, 0, false), "");

  man->PlayBackgroundMusic("Long", 0);
  man->Reset();
  h.Step();
  for (int type = 0; type < 8; ++type) EXPECT_TRUE(man->Pool(static_cast<EffectSoundType>(type)).empty());
  EXPECT_EQ(man->BackgroundChannel().Item.Object(), nullptr);
  EXPECT_TRUE(sound->LiveEvents().empty());
  EXPECT_EQ(h.Describe().find("effect3d0"), std::string::npos);
}

}  // namespace
}  // namespace soundtest
