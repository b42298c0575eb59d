// The entity component: the registry's pass, the calls into the entity's Lua table, sub-object
// collisions, timers, the finish protocol of behaviours and the host's movement reports.
#include "EntityComponentFixture.h"

#include <functional>

#include "engine/Object.h"
#include "entity/Behaviors.h"
#include "entity/EntityCompanions.h"
#include "entity/HangPointHolder.h"

namespace client::test {
namespace {

// A registry element that records its ticks and runs one mutation on its first tick.
class Probe : public engine::Component {
 public:
  void Tick(float) {
    if (ticked != nullptr) *ticked += GetSceneObject().Name();
    if (onTick) std::exchange(onTick, nullptr)();
  }
  bool TicksEachFrame() const override { return false; }
  std::string* ticked = nullptr;
  std::function<void()> onTick;
};

TEST_F(EntityComponentTest, APassVisitsTheElementsListedWhenItStarts) {
  using Registry = CLogicObjectMan<Probe>;
  struct Case {
    const char* name;
    // What element "a" does on its first tick, given the elements a, b, c and a spare d.
    std::function<void(Registry&, Probe& a, Probe& b, Probe& c, Probe& d)> mutate;
    const char* thisFrame;
    const char* nextFrame;
  };
  const Case cases[] = {
      {"add", [](Registry& r, Probe&, Probe&, Probe&, Probe& d) { r.Add(&d); }, "abc", "abcd"},
      {"remove the current", [](Registry& r, Probe& a, Probe&, Probe&, Probe&) { r.Remove(&a); }, "abc", "bc"},
      {"remove a later one", [](Registry& r, Probe&, Probe&, Probe& c, Probe&) { r.Remove(&c); }, "ab", "ab"},
      {"remove all", [](Registry& r, Probe&, Probe&, Probe&, Probe&) { r.Cleanup(); }, "a", ""},
      {"destroy an object", [](Registry&, Probe&, Probe& b, Probe&, Probe&) { engine::Object::DestroyImmediate(&b.GetSceneObject()); },
       "ac", "ac"},
      {"add twice", [](Registry& r, Probe& a, Probe&, Probe&, Probe&) { r.Add(&a); }, "abc", "abc"},
  };
  for (const Case& c : cases) {
    Registry& registry = Registry::Instance();
    registry.Cleanup();
    std::string ticked;
    Probe* p[4];
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
      p[i] = &harness.CreateObject(names[i]).AddComponent<Probe>();
      p[i]->ticked = &ticked;
      if (i < 3) registry.Add(p[i]);
    }
    p[0]->onTick = [&] { c.mutate(registry, *p[0], *p[1], *p[2], *p[3]); };
    registry.Tick(0.1f);
    EXPECT_EQ(ticked, c.thisFrame) << c.name;
    ticked.clear();
    registry.Tick(0.1f);
    EXPECT_EQ(ticked, c.nextFrame) << c.name;
    for (Probe* probe : p) {
      if (probe->IsAlive()) engine::Object::DestroyImmediate(&probe->GetSceneObject());
    }
    registry.Cleanup();
  }
}

TEST_F(EntityComponentTest, TableCallsAnswerByLuaTruthAndFalseWhenNothingCanBeCalled) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  ObjectBehaviour& c = Comp(m);
  struct Case {
    const char* setup;
    bool answer;
    const char* logged;  // a text the log must hold, or "" for an empty log
  };
  const Case cases[] = {
      {"function ents.m:OnCollideWithOther() return true end", true, ""},
      {"function ents.m:OnCollideWithOther() return 0 end", true, ""},
      {"function ents.m:OnCollideWithOther() return nil end", false, ""},
      {"function ents.m:OnCollideWithOther() return 'no' end", true, ""},
      {"ents.m.OnCollideWithOther = nil", false, "LuaScriptException"},
      {"function ents.m:OnCollideWithOther() error('boom') end", false, "boom"},
  };
  log.Take();
  for (const Case& k : cases) {
    Run(k.setup);
    const int top = lua_gettop(L);
    EXPECT_EQ(c.OnCollideWithOther(5, CollideEntityType::Enemy), k.answer) << k.setup;
    EXPECT_EQ(lua_gettop(L), top) << k.setup;
    const std::vector<std::string> lines = log.Take();
    if (*k.logged == '\0') {
      EXPECT_TRUE(lines.empty()) << k.setup << ": " << ::testing::PrintToString(lines);
    } else {
      ASSERT_EQ(lines.size(), 1u) << k.setup;
      EXPECT_NE(lines[0].find(k.logged), std::string::npos) << lines[0];
    }
  }
  // The method gets the table itself first, then the arguments.
  Run("function ents.m:OnCollideWithOther(id, kind) note(self.name .. ' ' .. id .. ' ' .. kind) return true end");
  EXPECT_TRUE(c.OnCollideWithOther(5, CollideEntityType::Enemy));
  EXPECT_EQ(Calls(), "m 5 2");

  // A component with no table reference, and one whose state is gone.
  engine::SceneObject& bare = harness.CreateObject("bare");
  EXPECT_FALSE(bare.AddComponent<ObjectBehaviour>().OnCollidingHuge(1));
  c.Reset();
  EXPECT_EQ(c.LuaObjectRef(), -2);
  c.OnClick();
  EXPECT_EQ(Calls(), "m 5 2") << "a reset component calls no Lua";
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(EntityComponentTest, SubObjectsReportEachEntityAndTheObstaclesOnce) {
  engine::SceneObject& trap = Entity("trap", OBJ_TYPE::SUBOBJECT, 90, {0, 0, 0}, 1.5f);
  Entity("wolf", OBJ_TYPE::MONSTER, 11, {0.5f, 0, 0});
  for (float x : {-1.0f, 1.0f}) {
    engine::SceneObject& rock = harness.CreateObject("rock");
    rock.SetLayer(CEngineUtil::Layer_Blockable);
    rock.GetTransform().SetPosition({x, 0.8f, 0.8f});
    rock.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  }
  Entity("tiny", OBJ_TYPE::SUBOBJECT, 91, {0.5f, 0, 0}, 0.0009f);
  Frames(4);
  EXPECT_EQ(Calls(), "trap collides 11 0; trap collides 0 0");

  // Reset and attached again, the same overlap counts once more.
  Comp(trap).Reset();
  SetGlobal("_go", &trap);
  Run("GameUtil.AddObjectComponent(ents.trap, _go, 90, 4, 1.5)");
  ClearNotes();
  Frames(2);
  EXPECT_EQ(Calls(), "trap collides 11 0; trap collides 0 0");
}

TEST_F(EntityComponentTest, SubObjectsRunTimersButNoBehaviours) {
  engine::SceneObject& trap = Entity("trap", OBJ_TYPE::SUBOBJECT, 90, {0, 0, 0});
  Run("function tick() note('tick') end\n"
      "GameUtil.AddMoveBehavior(trap, Vector3.New(5, 0, 0), 2, function() note('walked') end, true)");
  ObjectBehaviour& c = Comp(trap);
  EXPECT_GT(c.AddTimer(0.1f, true, mgr->GetFunctionRef("tick"), "trap"), 0);
  c.RemoveTimer(0);
  c.ResetTimer(-3);
  EXPECT_EQ(c.GetTimerCount(), 1);
  Frames(10);
  EXPECT_EQ(Calls(), "tick");
  EXPECT_FLOAT_EQ(trap.GetTransform().Position().x, 0.0f);
}

TEST_F(EntityComponentTest, APausedSessionFreezesTimersAndWalks) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  Run("function tick() note('tick') end\n"
      "GameUtil.AddMoveBehavior(m, Vector3.New(5, 0, 0), 2, nil, true)");
  Comp(m).AddTimer(0.05f, false, mgr->GetFunctionRef("tick"), "m");
  paused = true;
  Frames(5);
  EXPECT_EQ(Calls(), "");
  EXPECT_FLOAT_EQ(m.GetTransform().Position().x, 0.0f);
  paused = false;
  Frames(1);
  EXPECT_EQ(Calls(), "tick");
  EXPECT_GT(m.GetTransform().Position().x, 0.0f);
}

TEST_F(EntityComponentTest, AFinishCallbackMayStartTheSameKindAgain) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  Run("watched = setmetatable({}, {__mode = 'v'})\n"
      "local function second(r) note('second ' .. r) end\n"
      "local function first(r)\n"
      "  note('first ' .. r)\n"
      "  GameUtil.RemoveBehavior(m, 0)\n"
      "  GameUtil.AddMoveBehavior(m, Vector3.New(0.5, 0, 0), 3, second, true)\n"
      "end\n"
      "watched.first, watched.second = first, second\n"
      "GameUtil.AddMoveBehavior(m, Vector3.New(0.1, 0, 0), 3, first, true)");
  ObjectBehaviour& c = Comp(m);
  Frames(1);
  EXPECT_EQ(Calls(), "first 1");
  EXPECT_TRUE(c.HasBehavior(BehaviorType::Move)) << "restarted from its own callback, the walk goes on";
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(std::get<std::string>(Value("tostring(watched.first)")), "nil") << "the old callback is released";
  EXPECT_NE(std::get<std::string>(Value("tostring(watched.second)")), "nil") << "the new one is held";
  Frames(10);
  EXPECT_EQ(Calls(), "first 1; second 1");
  EXPECT_FALSE(c.HasBehavior(BehaviorType::Move));
  EXPECT_EQ(c.InactiveBehaviorCount(), 1u);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(std::get<std::string>(Value("tostring(watched.second)")), "nil");
}

TEST_F(EntityComponentTest, EveryCallbackReferenceIsFreedOnceOverManyRuns) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  Run("function registered() local n = 0 for _, v in pairs(debug.getregistry()) do if type(v) == 'function' then n = n + 1 end end return n end\n"
      "function walk(x) GameUtil.AddMoveBehavior(m, Vector3.New(x, 0, 0), 30, function(r) note(r) end, true) end");
  Run("walk(1)");
  Frames(3);
  const double before = std::get<double>(Value("registered()"));
  for (int run = 0; run < 5; ++run) {
    Run("walk(" + std::to_string(run % 2 == 0 ? 0 : 1) + ")");
    Run("walk(" + std::to_string(run % 2 == 0 ? 0 : 1) + ")");  // replaced before it ends
    Frames(3);
  }
  EXPECT_EQ(std::get<double>(Value("registered()")), before);
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(3, 0, 0), 1, function() note('removed') end, true)");
  Run("GameUtil.RemoveBehavior(m, 0)");
  EXPECT_EQ(std::get<double>(Value("registered()")), before);
  EXPECT_EQ(Calls(), "1; 1; 1; 1; 1; 1") << "a removed walk calls nothing";
  Comp(m).Reset();
}

TEST_F(EntityComponentTest, ACallbackThatResetsItsEntityLeavesNothingDangling) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  ObjectBehaviour& c = Comp(m);
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(0.01, 0, 0), 1, function() note('done') end, true)\n"
      "GameUtil.AddTurnBehavior(m, Vector3.New(1, 0, 0), 1, nil, false, 0)");
  c.Timers();
  Run("function ents.m:OnClick() note('click') end");
  // The walk's callback recycles the whole entity from inside the pass.
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(0.01, 0, 0), 1, function() note('recycled') _recycle() end, true)");
  static ObjectBehaviour* target = nullptr;
  target = &c;
  lua_pushcfunction(L, [](lua_State*) -> int {
    target->OnRecycle();
    return 0;
  });
  lua_setglobal(L, "_recycle");
  ObjectBehaviour::OnRecycleCallback = [](ObjectBehaviour& o) { CLogicObjectMan<ObjectBehaviour>::Instance().Remove(&o); };
  Frames(2);
  ObjectBehaviour::OnRecycleCallback = nullptr;
  EXPECT_EQ(Calls(), "recycled");
  EXPECT_EQ(c.ActiveBehaviorCount(), 0u);
  EXPECT_EQ(c.ObjType, OBJ_TYPE::NONE);
  EXPECT_FALSE(CLogicObjectMan<ObjectBehaviour>::Instance().Contains(&c));
}

TEST_F(EntityComponentTest, WeaponTriggersReachTheEntityWithTheOwnerAndTheHitPoint) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  m.GetTransform().GetChild(0)->GetSceneObject().GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
  Run("function ents.m:OnPhysicsTriggerEvent(owner, at) note(string.format('hit by %d at %.1f %.1f %.1f', owner, at.x, at.y, at.z)) end");
  // Three weapons: marked and tagged with a tip, tagged without a tip, and a stick with no tag.
  const auto weapon = [&](const char* name, bool tagged, bool tip, float x) -> engine::SceneObject& {
    engine::SceneObject& w = harness.CreateObject(name);
    w.GetTransform().SetPosition({x, 0.8f, 6.0f});
    if (tagged) w.SetTag("Weapon");
    w.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 1.0f});
    if (tip) harness.CreateObject("JianCe", &w.GetTransform()).GetTransform().SetLocalPosition({0, 0, 0.5f});
    SetGlobal("_w", &w);
    Run("GameUtil.EnablePhysicsCollision(_w, true, 55)");
    return w;
  };
  engine::SceneObject& sword = weapon("sword", true, true, 0.0f);
  engine::SceneObject& club = weapon("club", true, false, 0.1f);
  engine::SceneObject& stick = weapon("stick", false, true, -0.1f);
  harness.Step(1);
  for (engine::SceneObject* w : {&sword, &club, &stick}) {
    glm::vec3 p = w->GetTransform().Position();
    p.z = 0.0f;
    w->GetTransform().SetPosition(p);
  }
  harness.Step(1);
  EXPECT_EQ(Calls(), "hit by 55 at 0.0 0.8 0.5; hit by 55 at 0.0 0.0 0.0");
  EXPECT_EQ(sword.GetComponent<CWeaponOwnerInfo>()->Owner32BitID, 55);
}

TEST_F(EntityComponentTest, AttachmentAndColliderRowsChangeTheModel) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  auto& holder = m.AddComponent<HangPointHolder>();
  engine::SceneObject& left = harness.CreateObject("left", &m.GetTransform());
  engine::SceneObject& right = harness.CreateObject("right", &m.GetTransform());
  right.GetTransform().SetLocalPosition({1, 1, 0});
  engine::SceneObject& blade = harness.CreateObject("blade", &left.GetTransform());
  blade.GetTransform().SetLocalPosition({0, 0.3f, 0});
  holder.HangPoint_WeaponLeft = &left;
  holder.HangPoint_WeaponRight = &right;
  m.GetTransform().SetForward({1, 0, 0});

  Run("GameUtil.ChangeAttach(m, 2, 3)");
  EXPECT_EQ(blade.GetTransform().Parent(), &right.GetTransform());
  EXPECT_EQ(blade.GetTransform().LocalPosition(), glm::vec3(0.0f));
  Run("GameUtil.ChangeAttach(m, 2, 3)");  // the left point is empty now: nothing moves
  EXPECT_EQ(blade.GetTransform().Parent(), &right.GetTransform());
  EXPECT_EQ(std::get<std::string>(Value("GameUtil.GetHangPoint(m, 3).name")), "right");
  EXPECT_EQ(std::get<std::string>(Value("tostring(GameUtil.GetHangPoint(m, 13))")), "nil");

  const auto v = Run("local r = GameUtil.RotateByAngle(90, m) return r.x, r.z");
  ASSERT_TRUE(v && v->size() == 2);
  EXPECT_NEAR(std::get<double>((*v)[0]), 0.0, 1e-5);
  EXPECT_NEAR(std::get<double>((*v)[1]), -1.0, 1e-5) << "forward x turned 90 degrees about up";

  Run("GameUtil.ResizeCollider(m, 1, 2, 3)");
  auto* box = m.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), glm::vec3(1, 2, 3));
  Run("GameUtil.DisableCollider(m)");
  EXPECT_FALSE(box->Enabled());
  Run("GameUtil.ResizeCollider(m, 2, 2, 2)");
  EXPECT_TRUE(box->Enabled());
  EXPECT_EQ(m.GetComponents<engine::BoxCollider>().size(), 1u);

  Run("GameUtil.EnableGroundNormal(m, true)");
  EXPECT_TRUE(Comp(m).UsingGroundNormal);
  log.Take();
  Run("GameUtil.EnableGroundNormal(m, 'yes')");
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "invalid arguments to method: GameUtilWrap.SetGameObjectUseGroundNormal count: 2");
}

// ---- Reports ----

class HostReportTest : public EntityComponentTest {
 protected:
  void SetUp() override {
    EntityComponentTest::SetUp();
    host = &Entity("host", OBJ_TYPE::HOSTPLAYER, 1, {0, 0, 0}, 0.3f);
    Main::HostPalyer = &host->GetTransform();
    harness.Step(10);  // engine time past the first pacing window
  }
  engine::SceneObject* host = nullptr;
};

TEST_F(HostReportTest, ReportsArePacedUnlessForcedAndCarryTheFifteenArguments) {
  ObjectBehaviour& c = Comp(*host);
  EXPECT_TRUE(c.NeedSyncPos);
  EXPECT_FLOAT_EQ(Main::HostPlayerRadius, 0.3f);
  c.SyncHostMoveInfo({1, 0, 0}, false, false, {5, 0, 6});
  harness.Step(3);  // 0.1 s
  c.SyncHostMoveInfo({1, 0, 0}, false, false, {5, 0, 6});
  EXPECT_EQ(Sent(), "move 1 1 333 1000 7 false true 0 0 0 1 1 0 5 6");
  c.SyncHostMoveInfo({0, 0, 1}, true, true, {5, 0, 6});
  const std::string sent = Sent();
  EXPECT_EQ(sent.substr(0, sent.find(';')), "move 1 1 333 1000 7 false true 0 0 0 1 1 0 5 6");
  EXPECT_NE(sent.find("; move 1 1 "), std::string::npos) << sent;
  EXPECT_TRUE(sent.ends_with(" 1000 7 true true 0 0 0 1 0 1 5 6")) << sent;

  // Map 0 sends nothing but moves the stamp; a report without the flag sends nothing.
  ClearNotes();
  mapId = 0;
  harness.Step(10);
  c.SyncHostMoveInfo({1, 0, 0}, false, false, {0, 0, 0});
  mapId = 7;
  c.SyncHostMoveInfo({1, 0, 0}, false, false, {0, 0, 0});
  EXPECT_EQ(Sent(), "");
  c.NeedSyncPos = false;
  harness.Step(10);
  c.SyncHostMoveInfo({1, 0, 0}, true, true, {0, 0, 0});
  EXPECT_EQ(Sent(), "");
  // A raising sender is logged and the stack stays.
  c.NeedSyncPos = true;
  Run("function SendProtocol_RoleMove() error('down') end");
  log.Take();
  const int top = lua_gettop(L);
  c.SyncHostMoveInfo({1, 0, 0}, true, true, {0, 0, 0});
  EXPECT_EQ(lua_gettop(L), top);
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("LuaScriptException"), std::string::npos);
}

TEST_F(HostReportTest, AFinishingWalkReportsAStopButTurnsAndDashesSendNoRoleMove) {
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(0.02, 0, 0), 2, function(r) note('walk ' .. r) end, true)");
  ClearNotes();
  Frames(1);
  EXPECT_EQ(Calls(), "walk 1");
  EXPECT_NE(Sent().find("move 1 1 "), std::string::npos);
  EXPECT_NE(Sent().find(" true true "), std::string::npos) << Sent();

  ClearNotes();
  Run("GameUtil.AddTurnBehavior(host, Vector3.New(-1, 0, 0), 720, function(r) note('turn ' .. r) end, false, 0)");
  Frames(10);
  EXPECT_EQ(Calls(), "turn 1");
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace client::test
