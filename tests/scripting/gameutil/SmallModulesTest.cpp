// TimerUtil (global and entity timers through the Lua module: firing, repeats, removal, the
// registry references a failed call must not take), EngineUtil (clip playing on the legacy
// animation component, the check-only names) and VoiceUtil (its fixed answers, the voice-file
// test inside the voice directory only).
#include <fstream>

#include "ModuleFixture.h"
#include "core/GameClock.h"
#include "engine/animation/Animation.h"
#include "scripting/modules/EngineUtilWrap.h"
#include "scripting/modules/TimerUtilWrap.h"
#include "scripting/modules/VoiceUtilWrap.h"

namespace client::test {
namespace {

// Stands in for the entity layer's ObjectBehaviour: the component that owns an entity's timers.
class TimerOwner final : public engine::Component {
 public:
  CTimerList timers;
};

// Registry slots that hold a function: the callbacks some timer list still owns.
int FunctionReferences(lua_State* L) {
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
    // Callback references sit under number keys, so functions stored under other keys are left
    // out. lua_type looks at the key without converting it, which matters because lua_next needs
    // the key unchanged for the next step.
    if (lua_type(L, -2) == LUA_TNUMBER && lua_type(L, -1) == LUA_TFUNCTION) ++count;
    lua_pop(L, 1);
  }
  return count;
}

// Drives the timers with a hand-moved clock: a test sets now, ticks a list itself and reads the
// Lua counter through Fired(). The clock source, the global timers and the object lookup are set
// in SetUp and taken back in TearDown, since they would otherwise outlive the fixture they point
// into.
class TimerUtilTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    GameClock::SetSource([this] { return now; });
    TimerUtilWrap::UseGlobalTimers(&globals);
    TimerUtilWrap::SetObjectTimerLookup([](engine::SceneObject& object) -> CTimerList* {
      TimerOwner* owner = object.GetComponent<TimerOwner>();
      return owner != nullptr ? &owner->timers : nullptr;
    });
    Expose("TimerUtil", TimerUtilWrap::Rows());
    entity = &harness.CreateObject("entity");
    owner = &entity->AddComponent<TimerOwner>();
    SetGlobal("entity", entity);
    SetGlobal("plain", &harness.CreateObject("plain"));
    Run("fired = 0; function count() fired = fired + 1 end");
    // Taken after the bindings and count are in place, as the registry may already hold functions;
    // the tests compare with this number and not with zero.
    baseline = FunctionReferences(L);
    log.Take();
  }
  void TearDown() override {
    // Both lists let go of their callbacks while the Lua state still exists; the base TearDown
    // destroys it.
    owner->timers.Clear();
    globals.Clear();
    TimerUtilWrap::UseGlobalTimers(nullptr);
    TimerUtilWrap::SetObjectTimerLookup({});
    GameClock::SetSource({});
    ModuleTest::TearDown();
  }
  double Fired() { return std::get<double>(Value("fired")); }

  double now = 0.0;
  GlobalTimers globals;
  engine::SceneObject* entity = nullptr;
  TimerOwner* owner = nullptr;
  int baseline = 0;
};

TEST_F(TimerUtilTest, AGlobalTimerFiresOnceAfterItsTimeToLiveAndReleasesItsCallback) {
  // The arguments are the time to live, whether the timer fires once, and the callback. Added at
  // 0.0, this one is due at 2.5.
  const double id = std::get<double>(Value("TimerUtil.AddGlobalTimer(2.5, true, count)"));
  EXPECT_GT(id, 0);
  EXPECT_EQ(FunctionReferences(L), baseline + 1);
  now = 2.4;
  globals.TickFrame();
  EXPECT_EQ(Fired(), 0);
  now = 2.5;
  globals.TickLate();  // the late list has no such timer
  EXPECT_EQ(Fired(), 0);
  globals.TickFrame();
  // A tick long after the end shows that the fired timer is gone: the count stays at 1.
  now = 9.0;
  globals.TickFrame();
  EXPECT_EQ(Fired(), 1);
  EXPECT_EQ(globals.TimerList.GetTimerCount(), 0);
  EXPECT_EQ(FunctionReferences(L), baseline);
}

TEST_F(TimerUtilTest, ZeroRepeatsEveryTickAndLateTimersFireFromTheLateTick) {
  // With a time to live of 0 the timer is due at once and, not being a one-shot, stays due: three
  // ticks at an unmoved clock give 3.
  Run("repeating = TimerUtil.AddGlobalTimer(0, false, count, 'every frame')");
  for (int tick = 0; tick < 3; ++tick) globals.TickFrame();
  EXPECT_EQ(Fired(), 3);
  Run("TimerUtil.RemoveGlobalTimer(repeating)");
  globals.TickFrame();
  EXPECT_EQ(Fired(), 3);
  Run("TimerUtil.AddGlobalLateTimer(0, true, count)");
  globals.TickFrame();
  EXPECT_EQ(Fired(), 3);
  globals.TickLate();
  EXPECT_EQ(Fired(), 4);
  // Both ways of ending a timer give the reference back: the repeating one was removed by id, the
  // late one fired once.
  EXPECT_EQ(FunctionReferences(L), baseline);
}

TEST_F(TimerUtilTest, IdsOfZeroOrBelowAreIgnoredAndResetMovesTheEnd) {
  Run("id = TimerUtil.AddGlobalTimer(1, true, count)");
  Run("TimerUtil.RemoveGlobalTimer(-1); TimerUtil.RemoveGlobalTimer(0); TimerUtil.ResetGlobalTimer(0)");
  EXPECT_EQ(globals.TimerList.GetTimerCount(), 1);
  now = 0.5;
  Run("TimerUtil.ResetGlobalTimer(id)");  // now due at 1.5
  now = 1.0;
  globals.TickFrame();
  EXPECT_EQ(Fired(), 0);
  now = 1.5;
  globals.TickFrame();
  EXPECT_EQ(Fired(), 1);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(TimerUtilTest, EntityTimersLiveOnTheObjectsOwnList) {
  Run("id = TimerUtil.AddTimer(entity, 1, true, count, 'door')");
  EXPECT_EQ(owner->timers.GetTimerCount(), 1);
  EXPECT_EQ(owner->timers.GetTimer(0)->DebugInfo, "door");
  now = 1.0;
  owner->timers.Tick(false);
  EXPECT_EQ(Fired(), 1);
  // The second timer goes away before a tick can reach it. Left in place, a repeating timer of 0
  // would fire below and bring the count to 2.
  Run("id = TimerUtil.AddTimer(entity, 0, false, count); TimerUtil.RemoveTimer(entity, id)");
  owner->timers.Tick(false);
  EXPECT_EQ(Fired(), 1);
  EXPECT_EQ(FunctionReferences(L), baseline);
}

TEST_F(TimerUtilTest, AFailedAddTakesNoReferenceAndAnswersMinusOne) {
  struct Case {
    const char* call;
    const char* logged;
  };
  // The count in the message is the number of arguments passed, and an explicit nil is one of
  // them: leaving the callback out gives 3, passing nil gives 4. The quoted 'count' is a string
  // and not the function of that name.
  const Case cases[] = {
      {"TimerUtil.AddTimer(plain, 1, true, count)", "AddTimer: param 1 must have ObjectBehaviour"},
      {"TimerUtil.AddTimer(nil, 1, true, count)", "AddTimer: param 1 must be SceneObject"},
      {"TimerUtil.AddTimer(entity, 1, true)", "invalid arguments to method: TimerUtilWrap.AddTimer count: 3"},
      {"TimerUtil.AddTimer(entity, 1, true, nil)", "invalid arguments to method: TimerUtilWrap.AddTimer count: 4"},
      {"TimerUtil.AddGlobalTimer(1, true, 'count')", "invalid arguments to method: TimerUtilWrap.AddGlobalTimer count: 3"},
      {"TimerUtil.AddGlobalLateTimer(1, true, count, 'a', 'b')",
       "invalid arguments to method: TimerUtilWrap.AddGlobalLateTimer count: 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Value(c.call), Num(-1));
    EXPECT_EQ(log.Take(), std::vector<std::string>{c.logged});
    EXPECT_EQ(FunctionReferences(L), baseline);
  }
  // Both calls stand in one chunk, so the first must log and return without raising, or the second
  // would not run.
  Run("TimerUtil.RemoveTimer(plain, 3); TimerUtil.ResetTimer(nil, 3)");
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"RemoveTimer: param 1 must have ObjectBehaviour",
                                                  "ResetTimer: param 1 must be SceneObject"}));
  // A number passes the boolean check and its read raises, before any reference is taken.
  EXPECT_NE(ErrorOf("TimerUtil.AddGlobalTimer(1, 1, count)").find("boolean"), std::string::npos);
  EXPECT_EQ(FunctionReferences(L), baseline);
  // With no global timers installed even a well-formed call answers -1, and it keeps no reference.
  TimerUtilWrap::UseGlobalTimers(nullptr);
  EXPECT_EQ(Value("TimerUtil.AddGlobalTimer(1, true, count)"), Num(-1));
  EXPECT_EQ(FunctionReferences(L), baseline);
}

// The horse carries clips of 2 and 1 seconds; plain has no Animation, for the call that must find
// nothing to play.
class EngineUtilTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("EngineUtil", EngineUtilWrap::Rows());
    engine::SceneObject& object = harness.CreateObject("horse");
    animation = &object.AddComponent<engine::Animation>();
    animation->AddClip("run", 2.0f);
    animation->AddClip("idle", 1.0f);
    SetGlobal("horse", &object);
    SetGlobal("plain", &harness.CreateObject("plain"));
    log.Take();
  }
  engine::Animation* animation = nullptr;
};

TEST_F(EngineUtilTest, ANegativeSpeedStartsTheClipFromItsEnd) {
  // Played backwards, the clip starts at its length, 2.0. Half a second later it has run back to
  // about 1.5, still short of its start, so it counts as playing.
  Run("EngineUtil.PlayAnimation(horse, 'run', -1)");
  const engine::AnimationState* run = animation->GetState("run");
  EXPECT_TRUE(animation->IsPlaying("run"));
  EXPECT_EQ(run->time, 2.0f);
  EXPECT_EQ(run->speed, -1.0f);
  harness.StepSeconds(0.5f);
  EXPECT_LT(run->time, 2.0f);
  EXPECT_TRUE(animation->IsPlaying("run"));
  Run("EngineUtil.PlayAnimation(horse, 'idle', 2)");
  EXPECT_EQ(animation->GetState("idle")->time, 0.0f);
  EXPECT_FALSE(animation->IsPlaying("run"));
  EXPECT_TRUE(animation->IsPlaying("idle"));
}

TEST_F(EngineUtilTest, ASpeedThatCannotBeReadRaisesBeforeTheClipNameIsTaken) {
  EXPECT_NE(ErrorOf("EngineUtil.PlayAnimation(horse, string.rep('a long clip name ', 4), nil)").find("number"),
            std::string::npos);
  EXPECT_EQ(animation->Current(), nullptr);
}

TEST_F(EngineUtilTest, MissingPiecesDoNothingAndLogNothing) {
  // The first three calls lack a clip, an Animation and an object in turn. The rest pass a string
  // where a position or rotation would go and are accepted without a line; a wrong number of
  // arguments, as further down, is logged.
  Run("EngineUtil.PlayAnimation(horse, 'fly', 1); EngineUtil.PlayAnimation(plain, 'run', 1);"
      "EngineUtil.PlayAnimation(nil, 'run', 1); EngineUtil.SetPosition(horse, 'x');"
      "EngineUtil.SetLocalPosition(horse, 'x'); EngineUtil.SetQuaternion(nil, 'x')");
  EXPECT_EQ(animation->Current(), nullptr);
  EXPECT_TRUE(log.Take().empty());
  Run("EngineUtil.SetPosition(horse)");
  EXPECT_EQ(log.Take(), std::vector<std::string>{"invalid arguments to method: EngineUtilWrap.SetPosition count: 1"});
}

class VoiceUtilTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("VoiceUtil", VoiceUtilWrap::Rows());
    voiceDir = harness.RunDir() / "voice";
    std::filesystem::create_directories(voiceDir);
    std::ofstream(voiceDir / "hello.amr") << "x";
    // This file really exists one level above the voice directory, so a false answer for it comes
    // from where it lies and not from its absence.
    std::ofstream(harness.RunDir() / "outside.amr") << "x";
    VoiceUtilWrap::SetVoiceDir(voiceDir);
    log.Take();
  }
  void TearDown() override {
    // The voice directory is a static setting of the wrap and would otherwise carry over into
    // later tests.
    VoiceUtilWrap::SetVoiceDir({});
    ModuleTest::TearDown();
  }
  std::filesystem::path voiceDir;
};

TEST_F(VoiceUtilTest, FixedAnswersWhateverTheArguments) {
  struct Case {
    const char* call;
    LuaValue result;
  };
  const Case cases[] = {
      {"IsVoiceEnabled()", LuaValue(false)},
      {"IsMicrophoneAvailable(1, 2)", LuaValue(false)},
      {"GetVoiceMode('x')", Num(0)},
      {"SwitchToVoiceMode(2)", LuaValue(false)},
      {"OffLine_DownloadFile()", LuaValue(true)},
      {"OffLine_DownloadFile('a', 'b', 3)", LuaValue(true)},
      {"Translation_DownloadFile({})", LuaValue(true)},
      {"Translation_GetVoiceFileSeconds('a')", Num(0)},
      {"OffLine_GetVoiceFileSeconds()", LuaValue(false)},
      {"OffLine_StartRecording()", LuaValue(false)},
      {"OffLine_PlayRecordedFile('a')", LuaValue(false)},
      {"Translation_SpeechToText()", LuaValue(false)},
      {"OffLine_IsVoiceFileExist('hello.amr')", LuaValue(true)},
      {"OffLine_IsVoiceFileExist('missing.amr')", LuaValue(false)},
      {"OffLine_IsVoiceFileExist('../outside.amr')", LuaValue(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Value(std::string("VoiceUtil.") + c.call), c.result);
  }
  EXPECT_TRUE(log.Take().empty());
  const std::string absolute = (harness.RunDir() / "outside.amr").string();
  // Appending an absolute path with std::filesystem replaces the path before it, so joining this
  // name to the voice directory would lead straight to the outside file. The answer still has to
  // be false.
  EXPECT_EQ(Value("VoiceUtil.OffLine_IsVoiceFileExist('" + absolute + "')"), LuaValue(false));
  EXPECT_EQ(Value("VoiceUtil.SwitchToVoiceMode('x')"), LuaValue(false));
  // Lua would convert the number 1 to a string on request, but the argument check refuses it.
  EXPECT_EQ(Value("VoiceUtil.OffLine_IsVoiceFileExist(1)"), LuaValue(false));
  EXPECT_EQ(log.Take(), (std::vector<std::string>{
                            "invalid arguments to method: VoiceUtilWrap.SwitchToVoiceMode count: 1",
                            "invalid arguments to method: VoiceUtilWrap.OffLine_IsVoiceFileExist count: 1"}));
}

}  // namespace
}  // namespace client::test
