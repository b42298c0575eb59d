// The entity component: the registry's pass, the calls into the entity's Lua table, sub-object
// collisions, timers, the finish protocol of behaviours and the host's movement reports.
#include "EntityComponentFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/animation/Animation.h"
#include "engine/animation/DynamicBone.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "entity/AnimationUnit.h"
#include "entity/Behaviors.h"
#include "entity/BodyPartCollector.h"
#include "entity/CBulletTimeAnimation.h"
#include "entity/EntityCompanions.h"
#include "entity/HangPointHolder.h"

namespace client::test {
namespace {

// A registry element that records its ticks and runs one mutation on its first tick.
class Probe : public engine::Component {
 public:
  // Appends the object's name before running the mutation, so "a" is recorded even in the case
  // where it removes itself. std::exchange empties onTick before the call, so the next pass finds
  // nothing to run, and the function being run lives on as a temporary until it returns.
  void Tick(float) {
    if (ticked != nullptr) *ticked += GetSceneObject().Name();
    if (onTick) std::exchange(onTick, nullptr)();
  }
  // The expected strings count only visits made by registry.Tick, which the test calls by hand.
  bool TicksEachFrame() const override { return false; }
  std::string* ticked = nullptr;
  std::function<void()> onTick;
};

// Each case runs two passes over a registry holding a, b and c. Together they fix the rules: an
// element added during a pass waits for the next one, a removed or destroyed element that has not
// been reached is skipped at once, and adding a listed element again does not make it tick twice.
TEST_F(EntityComponentTest, APassVisitsTheElementsListedWhenItStarts) {
  using Registry = CLogicObjectMan<Probe>;
  struct Case {
    const char* name;
    // What element "a" does on its first tick, given the elements a, b, c and a spare d.
    std::function<void(Registry&, Probe& a, Probe& b, Probe& c, Probe& d)> mutate;
    // Names visited by the pass in which "a" makes its change. Removing c gives "ab", because c is
    // dropped before its turn comes.
    const char* thisFrame;
    // Names visited by the following pass, when the change has settled. Adding d shows up only
    // here, as "abcd".
    const char* nextFrame;
  };
  // In the destroy case nobody calls Remove for b, so the registry itself has to notice that the
  // element is dead. Its result "ac" must hold in both passes.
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
    // The registry is a singleton, so elements left by an earlier case would add their letters to
    // this one.
    registry.Cleanup();
    std::string ticked;
    Probe* p[4];
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
      p[i] = &harness.CreateObject(names[i]).AddComponent<Probe>();
      p[i]->ticked = &ticked;
      // Only a, b and c are listed at the start. The fourth probe stays out as the spare that the
      // "add" case brings in.
      if (i < 3) registry.Add(p[i]);
    }
    p[0]->onTick = [&] { c.mutate(registry, *p[0], *p[1], *p[2], *p[3]); };
    registry.Tick(0.1f);
    EXPECT_EQ(ticked, c.thisFrame) << c.name;
    ticked.clear();
    registry.Tick(0.1f);
    EXPECT_EQ(ticked, c.nextFrame) << c.name;
    for (Probe* probe : p) {
      // In the destroy case b's object is already gone, and this check keeps it from being
      // destroyed a second time.
      if (probe->IsAlive()) engine::Object::DestroyImmediate(&probe->GetSceneObject());
    }
    // The fixture's TearDown cleans the ObjectBehaviour registry, not this one, so pointers to the
    // probes just destroyed have to be dropped here.
    registry.Cleanup();
  }
}

// The answer follows Lua's own truth rule: nil is false, while 0 and the string 'no' are true. A
// method that is nil or raises an error also answers false, but leaves exactly one log line, which
// is how the two kinds of false can be told apart.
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
  // Drops lines logged during set-up, since the cases below count lines exactly.
  log.Take();
  for (const Case& k : cases) {
    Run(k.setup);
    // The stack height is taken after the set-up script and compared after the call. Each path,
    // the raising one included, must leave the stack as it was, or repeated calls would make it
    // grow.
    const int top = lua_gettop(L);
    EXPECT_EQ(c.OnCollideWithOther(5, CollideEntityType::Enemy), k.answer) << k.setup;
    EXPECT_EQ(lua_gettop(L), top) << k.setup;
    const std::vector<std::string> lines = log.Take();
    if (*k.logged == '\0') {
      EXPECT_TRUE(lines.empty()) << k.setup << ": " << ::testing::PrintToString(lines);
    } else {
      // A fatal check, because the next statement indexes lines[0].
      ASSERT_EQ(lines.size(), 1u) << k.setup;
      EXPECT_NE(lines[0].find(k.logged), std::string::npos) << lines[0];
    }
  }
  // The method gets the table itself first, then the arguments.
  Run("function ents.m:OnCollideWithOther(id, kind) note(self.name .. ' ' .. id .. ' ' .. kind) return true end");
  EXPECT_TRUE(c.OnCollideWithOther(5, CollideEntityType::Enemy));
  // "m" comes from self.name, which proves the table arrived as self. The 5 is the id passed in,
  // and the 2 is how CollideEntityType::Enemy reaches Lua: as a plain number.
  EXPECT_EQ(Calls(), "m 5 2");

  // A component with no table reference, and one whose state is gone.
  engine::SceneObject& bare = harness.CreateObject("bare");
  // This component was added directly and never tied to a table through
  // GameUtil.AddObjectComponent, so there is nothing to call and the answer is false.
  EXPECT_FALSE(bare.AddComponent<ObjectBehaviour>().OnCollidingHuge(1));
  c.Reset();
  // -2 is Lua's LUA_NOREF, the reference value that stands for no object.
  EXPECT_EQ(c.LuaObjectRef(), -2);
  c.OnClick();
  EXPECT_EQ(Calls(), "m 5 2") << "a reset component calls no Lua";
  // Having no table is a silent case, unlike a table that lacks the method, which logs an
  // exception above.
  EXPECT_TRUE(log.Take().empty());
}

// The trap overlaps the wolf and two rocks over four frames, yet reports twice: once for entity
// 11, and once with id 0 for both rocks together. The report is therefore remembered across
// frames, and obstacles share a single entry.
TEST_F(EntityComponentTest, SubObjectsReportEachEntityAndTheObstaclesOnce) {
  engine::SceneObject& trap = Entity("trap", OBJ_TYPE::SUBOBJECT, 90, {0, 0, 0}, 1.5f);
  Entity("wolf", OBJ_TYPE::MONSTER, 11, {0.5f, 0, 0});
  for (float x : {-1.0f, 1.0f}) {
    engine::SceneObject& rock = harness.CreateObject("rock");
    rock.SetLayer(CEngineUtil::Layer_Blockable);
    rock.GetTransform().SetPosition({x, 0.8f, 0.8f});
    rock.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  }
  // This sub-object sits on the wolf's spot but has a radius of only 0.0009. The log below holds
  // no line from it, so a radius this small produces no collision reports.
  Entity("tiny", OBJ_TYPE::SUBOBJECT, 91, {0.5f, 0, 0}, 0.0009f);
  Frames(4);
  EXPECT_EQ(Calls(), "trap collides 11 0; trap collides 0 0");

  // Reset and attached again, the same overlap counts once more.
  Comp(trap).Reset();
  // Entity last pointed _go at the model of "tiny", so it must be set back to the trap before the
  // script attaches the component again. The numbers 90, 4 and 1.5 are the id, type number and
  // radius, in the order Entity passes them.
  SetGlobal("_go", &trap);
  Run("GameUtil.AddObjectComponent(ents.trap, _go, 90, 4, 1.5)");
  ClearNotes();
  Frames(2);
  EXPECT_EQ(Calls(), "trap collides 11 0; trap collides 0 0");
}

// The sub-object is asked to walk and is given a timer. Only the timer acts: the position stays at
// 0 and 'walked' is never noted.
TEST_F(EntityComponentTest, SubObjectsRunTimersButNoBehaviours) {
  engine::SceneObject& trap = Entity("trap", OBJ_TYPE::SUBOBJECT, 90, {0, 0, 0});
  Run("function tick() note('tick') end\n"
      "GameUtil.AddMoveBehavior(trap, Vector3.New(5, 0, 0), 2, function() note('walked') end, true)");
  ObjectBehaviour& c = Comp(trap);
  // A successful add answers an id above zero. That is why 0 and -3 in the next two calls match no
  // timer and leave the count at 1.
  EXPECT_GT(c.AddTimer(0.1f, true, mgr->GetFunctionRef("tick"), "trap"), 0);
  c.RemoveTimer(0);
  c.ResetTimer(-3);
  EXPECT_EQ(c.GetTimerCount(), 1);
  // Ten frames of 1/30 s make about 0.33 s, enough for three periods of 0.1 s. The single 'tick'
  // shows that passing true makes the timer fire once.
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
  // Five frames last about 0.17 s, well past the 0.05 s interval, so an unpaused timer would have
  // fired here.
  Frames(5);
  EXPECT_EQ(Calls(), "");
  EXPECT_FLOAT_EQ(m.GetTransform().Position().x, 0.0f);
  paused = false;
  // One frame is 0.033 s, shorter than the interval, and the timer still fires. Time spent paused
  // thus counts towards it, but the missed intervals are not made up: there is one 'tick', not
  // several.
  Frames(1);
  EXPECT_EQ(Calls(), "tick");
  EXPECT_GT(m.GetTransform().Position().x, 0.0f);
}

// The first callback removes the walk and starts another of the same kind while the first is still
// finishing. The finish code must therefore not clear or retire the behaviour after the callback
// returns, or it would kill the new walk. The table watched has weak values, so it shows which
// callbacks are still held without holding them itself.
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
  // At speed 3 a frame covers 0.1, which is the whole first walk, so its callback runs in this
  // frame. The second has about 0.4 left to go and needs some four more.
  Frames(1);
  EXPECT_EQ(Calls(), "first 1");
  EXPECT_TRUE(c.HasBehavior(BehaviorType::Move)) << "restarted from its own callback, the walk goes on";
  // Weak entries vanish only when the collector runs, so a full collection is forced before
  // looking.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(std::get<std::string>(Value("tostring(watched.first)")), "nil") << "the old callback is released";
  EXPECT_NE(std::get<std::string>(Value("tostring(watched.second)")), "nil") << "the new one is held";
  Frames(10);
  EXPECT_EQ(Calls(), "first 1; second 1");
  EXPECT_FALSE(c.HasBehavior(BehaviorType::Move));
  // Two walks ran but only one inactive behaviour remains, so the restart left no extra one
  // behind.
  EXPECT_EQ(c.InactiveBehaviorCount(), 1u);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(std::get<std::string>(Value("tostring(watched.second)")), "nil");
}

// Counts the functions held in Lua's registry, where references live, to catch callbacks that are
// never freed. Since each run must return to the same number, a leak of even one reference per run
// would show.
TEST_F(EntityComponentTest, EveryCallbackReferenceIsFreedOnceOverManyRuns) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  Run("function registered() local n = 0 for _, v in pairs(debug.getregistry()) do if type(v) == 'function' then n = n + 1 end end return n end\n"
      "function walk(x) GameUtil.AddMoveBehavior(m, Vector3.New(x, 0, 0), 30, function(r) note(r) end, true) end");
  Run("walk(1)");
  Frames(3);
  // The baseline is taken after one walk has finished, so whatever the first run leaves in place
  // for good is already counted.
  const double before = std::get<double>(Value("registered()"));
  for (int run = 0; run < 5; ++run) {
    // The target alternates between 0 and 1 because the model stands at 1 after the opening walk.
    // Each run thus has a real distance to cover.
    Run("walk(" + std::to_string(run % 2 == 0 ? 0 : 1) + ")");
    Run("walk(" + std::to_string(run % 2 == 0 ? 0 : 1) + ")");  // replaced before it ends
    Frames(3);
  }
  EXPECT_EQ(std::get<double>(Value("registered()")), before);
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(3, 0, 0), 1, function() note('removed') end, true)");
  Run("GameUtil.RemoveBehavior(m, 0)");
  EXPECT_EQ(std::get<double>(Value("registered()")), before);
  // Six entries: one from the opening walk and one from each of the five runs. The walk replaced
  // in each run and the one removed by hand release their callbacks without calling them.
  EXPECT_EQ(Calls(), "1; 1; 1; 1; 1; 1") << "a removed walk calls nothing";
  Comp(m).Reset();
}

// The callback recycles the entity while the registry's pass and the behaviour's own finish are
// still on the call stack. Code that runs after the callback returns has to cope with behaviours,
// type and registry entry all being gone.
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
  // The target is a static because lua_pushcfunction takes a plain function pointer, and a lambda
  // with captures cannot become one. It is assigned on each run, before the callback can be
  // reached.
  target = &c;
  lua_pushcfunction(L, [](lua_State*) -> int {
    target->OnRecycle();
    return 0;
  });
  // Setting the global after the walk was added is early enough, since Lua looks up _recycle when
  // the callback runs, not when it is created.
  lua_setglobal(L, "_recycle");
  // Takes the element off the list in the middle of the pass that is visiting it, the same
  // situation as "remove the current" in the registry test.
  ObjectBehaviour::OnRecycleCallback = [](ObjectBehaviour& o) { CLogicObjectMan<ObjectBehaviour>::Instance().Remove(&o); };
  // The walk ends in the first frame, as 0.01 is less than the 0.033 covered per frame. The second
  // frame proves that the recycled entity is not ticked into trouble or called again.
  Frames(2);
  // The callback is static and would otherwise stay installed for later tests.
  ObjectBehaviour::OnRecycleCallback = nullptr;
  // 'done' is absent because the second walk replaced the first before any frame ran.
  EXPECT_EQ(Calls(), "recycled");
  // The turn was still pending when the walk finished, so the recycle has to clear it along with
  // the walk.
  EXPECT_EQ(c.ActiveBehaviorCount(), 0u);
  EXPECT_EQ(c.ObjType, OBJ_TYPE::NONE);
  EXPECT_FALSE(CLogicObjectMan<ObjectBehaviour>::Instance().Contains(&c));
}

TEST_F(EntityComponentTest, WeaponTriggersReachTheEntityWithTheOwnerAndTheHitPoint) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  // The collider on the model's child is made a trigger, so that a weapon entering it raises a
  // trigger event.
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
  // The weapons spend one step away at z = 6 and are then moved to z = 0, so the next step sees
  // them enter the collider.
  harness.Step(1);
  for (engine::SceneObject* w : {&sword, &club, &stick}) {
    glm::vec3 p = w->GetTransform().Position();
    p.z = 0.0f;
    w->GetTransform().SetPosition(p);
  }
  harness.Step(1);
  // The sword's point is its tip: position (0, 0.8, 0) plus the child's offset of 0.5 along z. The
  // club has the tag but no tip child and reports the zero vector. The stick has a tip but no tag
  // and is ignored.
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
  // The blade's old offset of 0.3 is dropped, so it sits exactly on the new hang point.
  EXPECT_EQ(blade.GetTransform().LocalPosition(), glm::vec3(0.0f));
  Run("GameUtil.ChangeAttach(m, 2, 3)");  // the left point is empty now: nothing moves
  EXPECT_EQ(blade.GetTransform().Parent(), &right.GetTransform());
  EXPECT_EQ(std::get<std::string>(Value("GameUtil.GetHangPoint(m, 3).name")), "right");
  EXPECT_EQ(std::get<std::string>(Value("tostring(GameUtil.GetHangPoint(m, 13))")), "nil");

  // The model faces (1, 0, 0), and 90 degrees about up turns that to (0, 0, -1).
  const auto v = Run("local r = GameUtil.RotateByAngle(90, m) return r.x, r.z");
  ASSERT_TRUE(v && v->size() == 2);
  EXPECT_NEAR(std::get<double>((*v)[0]), 0.0, 1e-5);
  EXPECT_NEAR(std::get<double>((*v)[1]), -1.0, 1e-5) << "forward x turned 90 degrees about up";
  // A bad call answers the same zero vector as a missing object, so callers can read its fields.
  for (const char* args : {"'x', m", "90", "90, m, 1", "90, nil"}) {
    SCOPED_TRACE(args);
    const auto zero = Run(std::string("local r = GameUtil.RotateByAngle(") + args +
                          ") return getmetatable(r) == Vector3, r.x, r.y, r.z");
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(*zero, (LuaValues{LuaValue(true), Num(0), Num(0), Num(0)}));
  }

  Run("GameUtil.ResizeCollider(m, 1, 2, 3)");
  // The model root had no box, as the fixture puts a sphere on the child, so ResizeCollider adds
  // one here. Called again on a disabled box it reuses and enables it, which the count of 1 below
  // confirms.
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
  // Clears what the calls above logged, so that exactly one line can be expected from the bad
  // argument.
  log.Take();
  Run("GameUtil.EnableGroundNormal(m, 'yes')");
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "invalid arguments to method: GameUtilWrap.SetGameObjectUseGroundNormal count: 2");
}

TEST_F(EntityComponentTest, ModelRowsDriveBulletTimeSpringBonesPartsAndTheCapsule) {
  // Bullet time: the running clip steps at the given speed by hand, and runs by itself again after.
  engine::SceneObject& hero = harness.CreateObject("hero");
  auto& player = hero.AddComponent<engine::Animation>();
  player.AddClip("run_c", 0.8f, engine::WrapMode::Loop);
  auto& unit = hero.AddComponent<AnimationUnit>();
  unit.PlayAnimation("run_c", 0.0f, false, 0.0f, false, 1.0f);
  SetGlobal("hero", &hero);
  harness.Step(1);
  Run("GameUtil.EnableAnimationBulletTime(hero, true, 0.25)");
  ASSERT_NE(hero.GetComponent<CBulletTimeAnimation>(), nullptr);
  const float before = player.GetState("run_c")->time;
  harness.Step(12);
  // Twelve frames last 0.4 s, which at speed 0.25 moves the clip by 0.1 s. All steps in this part
  // add up to less than the 0.8 s clip, so the loop never wraps and plain differences of time are
  // valid.
  EXPECT_NEAR(player.GetState("run_c")->time - before, 0.25f * 0.4f, 1e-4f);
  Run("GameUtil.EnableAnimationBulletTime(hero, false, 0)");
  harness.Step(1);
  EXPECT_TRUE(player.GetState("run_c")->enabled);
  EXPECT_EQ(hero.GetComponent<CBulletTimeAnimation>(), nullptr);
  const float resumed = player.GetState("run_c")->time;
  harness.Step(3);
  EXPECT_NEAR(player.GetState("run_c")->time - resumed, 0.1f, 1e-4f) << "at full speed again";
  Run("GameUtil.EnableAnimationBulletTime(hero, false, 0)");
  EXPECT_EQ(hero.GetComponent<CBulletTimeAnimation>(), nullptr) << "switching off adds nothing";

  // Spring bones: every chain below the model, hidden ones too, is built again from its root.
  engine::SceneObject& rider = harness.CreateObject("rider");
  engine::SceneObject& cape = harness.CreateObject("cape", &rider.GetTransform());
  engine::SceneObject& b0 = harness.CreateObject("b0", &cape.GetTransform());
  engine::SceneObject& b1 = harness.CreateObject("b1", &b0.GetTransform());
  auto& capeBone = cape.AddComponent<engine::DynamicBone>();
  capeBone.m_Root = &b0.GetTransform();
  engine::SceneObject& tail = harness.CreateObject("tail", &rider.GetTransform());
  auto& tailBone = tail.AddComponent<engine::DynamicBone>();
  tailBone.m_Root = &tail.GetTransform();
  tail.SetActive(false);
  SetGlobal("rider", &rider);
  // Set-up counts are compared with these starting values, so it does not matter how many set-ups
  // have run before the call. The joint b2 is added only afterwards, which makes the chain b0, b1,
  // b2 the proof of a rebuild.
  const int capeSetups = capeBone.SetupCount(), tailSetups = tailBone.SetupCount();
  harness.CreateObject("b2", &b1.GetTransform());
  Run("GameUtil.SetupDynamicBones(rider)");
  EXPECT_EQ(capeBone.SetupCount(), capeSetups + 1);
  EXPECT_EQ(tailBone.SetupCount(), tailSetups + 1);
  EXPECT_EQ(capeBone.Chain().size(), 3u) << "the bone added since is in the chain";
  log.Take();
  Run("GameUtil.SetupDynamicBones(nil)");
  EXPECT_TRUE(log.Take().empty());

  // Part meshes: the numbered part is hidden and shown; an empty number changes nothing.
  auto& collector = rider.AddComponent<BodyPartCollector>();
  auto& cloak = harness.CreateObject("cloak", &rider.GetTransform()).AddComponent<HangPointHolder>();
  collector._ExPart1 = &cloak;
  Run("GameUtil.ChangePartMesh(rider, 1, false)");
  EXPECT_FALSE(cloak.Enabled());
  Run("GameUtil.ChangePartMesh(rider, 1, true) GameUtil.ChangePartMesh(rider, 2, false)");
  EXPECT_TRUE(cloak.Enabled());
  EXPECT_TRUE(log.Take().empty());
  // The hero has no BodyPartCollector, and that is logged, while a part number with nothing
  // assigned, like 2 above, passes silently.
  Run("GameUtil.ChangePartMesh(hero, 1, false)");
  EXPECT_EQ(log.Take(), std::vector<std::string>{"shot of script BodyPartCollector"});

  // The capsule: a ray 0.5 from its axis misses it until the radius grows past that.
  auto& capsule = rider.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(2.0f);
  harness.Step(1);
  // The ray starts at height 5 and ends at 0.5, so it can meet the capsule but stops short of the
  // fixture's ground, whose top is at 0. A longer ray would always hit.
  const auto grazes = [] { return engine::Physics::Raycast({0.5f, 5.0f, 0.0f}, {0, -1, 0}, 4.5f); };
  EXPECT_FALSE(grazes());
  Run("GameUtil.SetEntityColliderRadius(rider, 0.8)");
  EXPECT_FLOAT_EQ(capsule.Radius(), 0.8f);
  harness.Step(1);
  EXPECT_TRUE(grazes());
}

TEST_F(EntityComponentTest, GroundAlignmentTiltsPlayersAlongTheirHeadingOnly) {
  // A ramp rising 30 degrees towards +z over x 40 to 60, z 40 to 60.
  engine::SceneObject& ramp = harness.CreateObject("Ramp");
  ramp.SetLayer(CEngineUtil::Layer_Terrain);
  const float rise = 20.0f * std::tan(glm::radians(30.0f));
  // Both triangles are wound so that their normals point up and back towards -z, out of the
  // climbing side.
  ASSERT_TRUE(ramp.AddComponent<engine::MeshCollider>().SetMesh(
      {{40, 0, 40}, {60, 0, 40}, {40, rise, 60}, {60, rise, 60}}, {0, 2, 1, 1, 2, 3}));
  engine::SceneObject& up = Entity("climber", OBJ_TYPE::ELSEPLAYER, 2, {50, rise / 2, 50});
  engine::SceneObject& across = Entity("crosser", OBJ_TYPE::ELSEPLAYER, 3, {45, rise / 4, 45});
  // Facing x on a ramp that rises along z, this player has the slope entirely to its side.
  across.GetTransform().SetForward({1, 0, 0});
  engine::SceneObject& npc = Entity("npc", OBJ_TYPE::NPC, 4, {55, rise / 2, 50});
  Run("GameUtil.EnableGroundNormal(climber, true) GameUtil.EnableGroundNormal(crosser, true) GameUtil.EnableGroundNormal(npc, true)");
  const auto tilt = [](const engine::SceneObject& o) {
    // The angle between the model's up and the world's up. The clamp matters because rounding can
    // push the value slightly above 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(o.GetTransform().Up().y, -1.0f, 1.0f)));
  };
  Frames(1);
  const float first = tilt(up);
  // With about 0.3 of the remaining way covered per frame, 0.7 to the power 41 is left, which is
  // far below the tolerance. The settled angle is about 22.6 degrees, and the first frame reaches
  // about 6.8.
  Frames(40);
  // Three quarters of the slope's normal against the world's up: atan(0.75 sin 30 / (0.75 cos 30 + 0.25)).
  const float settled = glm::degrees(std::atan2(0.75f * 0.5f, 0.75f * std::cos(glm::radians(30.0f)) + 0.25f));
  EXPECT_NEAR(tilt(up), settled, 0.1f);
  EXPECT_LT(up.GetTransform().Up().z, 0.0f) << "leaning into the climb";
  EXPECT_NEAR(first, settled * 0.3f, 1.0f) << "a fixed share of the way each frame";
  EXPECT_NEAR(tilt(across), 0.0f, 1e-3f) << "a slope across the heading never rolls the model";
  EXPECT_NEAR(tilt(npc), 0.0f, 1e-3f) << "only players tilt";
  const glm::vec3 heading = up.GetTransform().Forward();
  Run("GameUtil.EnableGroundNormal(climber, false)");
  EXPECT_NEAR(tilt(up), 0.0f, 1e-3f) << "upright at once";
  // The heading was read while the model leaned, so its vertical part is removed and it is
  // normalized before the comparison. Standing upright must not turn the model.
  EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(heading.x, 0, heading.z)), up.GetTransform().Forward()), 1.0f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(tilt(up), 0.0f, 1e-3f);
}

TEST_F(EntityComponentTest, DieFlyThrowsTheBodyAwayFromThePointAndLetsItFall) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 5, 0});
  engine::SceneObject& body = m.GetTransform().GetChild(0)->GetSceneObject();
  auto* sphere = body.GetComponent<engine::SphereCollider>();
  // The body starts as a kinematic trigger without gravity, the opposite of each state that DieFly
  // is expected to set.
  sphere->SetIsTrigger(true);
  auto& rigid = body.AddComponent<engine::Rigidbody>();
  rigid.SetIsKinematic(true);
  rigid.SetUseGravity(false);
  harness.Step(1);
  const glm::vec3 start = body.GetTransform().Position();
  ASSERT_NE(Comp(m).PhysicsHandler.Get(), nullptr);
  // The point lies one unit to the -x side of the body, so the push goes towards +x. The last
  // argument becomes the body's mass.
  Comp(m).PhysicsHandler->DieFly(start + glm::vec3(-1, 0, 0), 500.0f, 2.0f);
  EXPECT_FALSE(sphere->IsTrigger());
  EXPECT_FALSE(rigid.IsKinematic());
  EXPECT_TRUE(rigid.UseGravity());
  EXPECT_FLOAT_EQ(rigid.Mass(), 2.0f);
  harness.Step(1);
  const glm::vec3 early = body.GetTransform().Position();
  EXPECT_GT(early.x, start.x) << "pushed away from the point";
  EXPECT_GT(early.y, start.y) << "the upward modifier lifts the push";
  harness.Step(30);
  EXPECT_LT(rigid.Velocity().y, 0.0f) << "then it falls";

  // A model without a body is left as it is.
  engine::SceneObject& n = Entity("n", OBJ_TYPE::MONSTER, 12, {5, 0, 0});
  auto* other = n.GetTransform().GetChild(0)->GetSceneObject().GetComponent<engine::SphereCollider>();
  other->SetIsTrigger(true);
  Comp(n).PhysicsHandler->DieFly({4, 0, 0}, 500.0f, 2.0f);
  // This child has a collider but no Rigidbody. The trigger flag staying on shows that DieFly
  // changes nothing unless there is a body to throw.
  EXPECT_TRUE(other->IsTrigger());
}

// The Lua state is destroyed while components still hold table, callback and timer references into
// it. From then on the checks use C++ results only, because Calls and Sent need a live state.
TEST_F(EntityComponentTest, WithoutALuaStateNothingIsCalledAndNothingBreaks) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  engine::SceneObject& host = Entity("host", OBJ_TYPE::HOSTPLAYER, 1, {0, 0, 5}, 0.3f);
  Run("function ents.m:OnCollideWithOther() return true end\n"
      "GameUtil.AddMoveBehavior(m, Vector3.New(0.5, 0, 0), 30, function() note('walked') end, true)");
  ObjectBehaviour& c = Comp(m);
  c.AddTimer(0.01f, true, 1, "gone");
  LuaScriptMgr::Instance().Destroy();
  // With a live state this method would return true, so the false answer comes from the state
  // being gone.
  EXPECT_FALSE(c.OnCollideWithOther(5, CollideEntityType::All));
  EXPECT_FALSE(c.OnCollidingHuge(5));
  c.OnClick();
  Comp(host).SyncHostMoveInfo({1, 0, 0}, true, true, {1, 0, 5});
  Frames(2);
  EXPECT_FALSE(c.HasBehavior(BehaviorType::Move)) << "the walk finished with nobody to tell";
  c.Reset();
  EXPECT_EQ(c.LuaObjectRef(), -2);
}

TEST_F(EntityComponentTest, KindsWithoutABehaviourWarnAndAddNothing) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {0, 0, 0});
  log.Take();
  // Count is the enum's end mark, included to show that an out-of-range value takes the same path
  // as a kind without a class.
  for (BehaviorType type : {BehaviorType::Jump, BehaviorType::WanderMove, BehaviorType::Count}) {
    EXPECT_EQ(Comp(m).AddBehavior(type), nullptr) << static_cast<int>(type);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Undefined Behavior Type"}) << static_cast<int>(type);
  }
  EXPECT_EQ(Comp(m).ActiveBehaviorCount() + Comp(m).InactiveBehaviorCount(), 0u);
}

// ---- Reports ----

class HostReportTest : public EntityComponentTest {
 protected:
  void SetUp() override {
    EntityComponentTest::SetUp();
    host = &Entity("host", OBJ_TYPE::HOSTPLAYER, 1, {0, 0, 0}, 0.3f);
    // The fixture's TearDown calls Main::Reset, so this pointer is not left over for the next
    // test.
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
  // Only one report is listed, since the call 0.1 s later falls inside the pacing window. The 333
  // is engine time in milliseconds after the ten set-up frames, 1000 the fixture's server time and
  // 7 its map id. The last four values are x and z of the direction and then of the destination;
  // their heights are not sent.
  EXPECT_EQ(Sent(), "move 1 1 333 1000 7 false true 0 0 0 1 1 0 5 6");
  // No engine time has passed since the call that was held back, yet with both flags true this one
  // goes out at once.
  c.SyncHostMoveInfo({0, 0, 1}, true, true, {5, 0, 6});
  const std::string sent = Sent();
  EXPECT_EQ(sent.substr(0, sent.find(';')), "move 1 1 333 1000 7 false true 0 0 0 1 1 0 5 6");
  EXPECT_NE(sent.find("; move 1 1 "), std::string::npos) << sent;
  EXPECT_TRUE(sent.ends_with(" 1000 7 true true 0 0 0 1 0 1 5 6")) << sent;

  // Map 0 sends nothing but moves the stamp; a report without the flag sends nothing.
  ClearNotes();
  mapId = 0;
  // Moves engine time past the pacing window, so that the map id is the only reason the next call
  // sends nothing. The call after it, back on map 7, is held back by the stamp just moved.
  harness.Step(10);
  c.SyncHostMoveInfo({1, 0, 0}, false, false, {0, 0, 0});
  mapId = 7;
  c.SyncHostMoveInfo({1, 0, 0}, false, false, {0, 0, 0});
  EXPECT_EQ(Sent(), "");
  c.NeedSyncPos = false;
  harness.Step(10);
  // Both flags are true and the window has passed, so NeedSyncPos outranks them.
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
  // Clearing after the walk has been added leaves only what the finishing frame itself records. At
  // speed 2 a frame covers 0.067, more than the 0.02 to go.
  ClearNotes();
  Frames(1);
  EXPECT_EQ(Calls(), "walk 1");
  EXPECT_NE(Sent().find("move 1 1 "), std::string::npos);
  EXPECT_NE(Sent().find(" true true "), std::string::npos) << Sent();

  ClearNotes();
  Run("GameUtil.AddTurnBehavior(host, Vector3.New(-1, 0, 0), 720, function(r) note('turn ' .. r) end, false, 0)");
  // At 720 degrees per second a frame turns 24 degrees, so ten frames are enough for even a half
  // turn.
  Frames(10);
  EXPECT_EQ(Calls(), "turn 1");
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace client::test
