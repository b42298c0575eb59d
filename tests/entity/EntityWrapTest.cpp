// The entity classes as the scripts use them: components added by class id, motors flown from
// Lua with their callbacks, and the animation unit's members.
#include "EntityFixture.h"
#include "engine/animation/Animation.h"
#include "entity/CTargetMotor.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/HangPointHolder.h"
#include "entity/HorseStandBehaviour.h"
#include "entity/NpcStandBehaviour.h"
#include "entity/EntityWrap.h"

namespace client::test {
namespace {

// Each test gets a fresh `hero` that C++ reaches through the field and the scripts through the
// global of the same name, so a test can act on it from Lua and check the same object from C++.
class EntityWrapTest : public EntityTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first: it fills in `L` and starts the script manager, and `L` is
    // still null until then.
    EntityTest::SetUp();
    EntityWrap::Register(L);
    hero = &harness.CreateObject("hero");
    hero->GetTransform().SetPosition({0, 0, 3});
    // The push leaves one value on the Lua stack and lua_setglobal pops it, so the stack ends
    // level.
    LuaStack<engine::SceneObject*>::Push(L, hero);
    lua_setglobal(L, "hero");
  }
  engine::SceneObject* hero = nullptr;
};

// Callbacks append to `calls` as they fire, so the joined text checks their order as well as their
// flags: the stone is launched before the orb but reports after it. The bolt only has its
// parameters set; it never flies and adds nothing.
TEST_F(EntityWrapTest, MotorsFlyFromLuaAndCallBack) {
  Run("calls = {}\n"
      "local function cb(go, timedOut) calls[#calls + 1] = go.name .. ':' .. tostring(timedOut) end\n"
      "local a = SceneObject.New('arrow')\n"
      "a:AddComponent(25):Fly(Vector3.New(0, 0, 0), Vector3.New(0.3, 0, 0), 3, 0.2, cb)\n"
      "local b = SceneObject.New('stone')\n"
      "local p = b:AddComponent(28)\n"
      "p:SetParams(9.8, 0)\n"
      "p:Fly(Vector3.New(0, 0, 0), hero, 3, 0.2, cb)\n"
      "local c = SceneObject.New('orb')\n"
      "local t = c:AddComponent(26)\n"
      "t:SetParms(4, true)\n"
      "t:Fly(Vector3.New(0, 0, 0), hero, 6, 0.2, cb)\n"
      "SceneObject.New('bolt'):AddComponent(29):SetParms(30)");
  // 40 steps at 30 frames per second give about 1.33 seconds, in which all three flights must have
  // called back.
  harness.Step(40);
  EXPECT_EQ(Text("table.concat(calls, ' ')"), "arrow:true orb:false stone:true");
  // The motor is still attached to the orb after its flight has reported.
  EXPECT_EQ(Text("SceneObject.Find('orb'):GetComponent(26) ~= nil"), "true");
  EXPECT_EQ(Text("SceneObject.Find('orb'):GetComponent(24) ~= nil"), "true") << "found by its base class";
}

TEST_F(EntityWrapTest, FlyChecksItsArguments) {
  // `m` must be a global, because Text evaluates its expression in a separate chunk that could not
  // see a local.
  Run("m = SceneObject.New('m'):AddComponent(25)");
  // pcall returns false and then the message, and select(2, ...) keeps the message. The string 'x'
  // stands where the other flights pass a Vector3 or a scene object.
  EXPECT_NE(Text("select(2, pcall(m.Fly, m, Vector3.New(0, 0, 0), 'x', 3, 0.2, nil))").find("invalid arguments"),
            std::string::npos);
}

TEST_F(EntityWrapTest, TheAnimationUnitMembers) {
  engine::Animation& player = hero->AddComponent<engine::Animation>();
  player.AddClip("stand_c", 2.0f, engine::WrapMode::Loop);
  player.AddClip("run_c", 0.8f, engine::WrapMode::Loop);
  player.AddClip("hurt_front_c", 0.5f);
  Run("unit = hero:AddComponent(32)\n"
      "unit:PlayAnimation('stand_c', 0, false, 0, false, 1)\n"
      "unit:CloneAnimationState('run_c')\n"
      "unit:PlayAnimation('run_c', 0.2, false, 0, false, 1)");
  harness.Step(10);
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(0)"), "run_c");
  // Asking for run_c while it is already current switches the layer to the clone made above.
  Run("unit:PlayAnimation('run_c', 0.2, false, 0, false, 1)");
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(0)"), "run_c_clone");
  // With run_c_clone current, IsPlaying still answers for run_c, while IsRealPlaying does not
  // count the clone.
  EXPECT_EQ(Text("unit:IsPlaying('run_c', nil)"), "true");
  EXPECT_EQ(Text("unit:IsRealPlaying('run_c')"), "false");
  EXPECT_EQ(Text("unit:HasAnimation('fly_c')"), "false");
  // 0.5 is exact in a float, so it prints cleanly; the 0.8f of run_c would show extra digits as a
  // Lua number.
  EXPECT_EQ(Text("unit:GetAniLength('hurt_front_c')"), "0.5");
  Run("unit:PlayHurtAnimation(false, nil)");
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(1)"), "hurt_front_c");
  EXPECT_EQ(Text("unit:BluntCurSkillAnimation(0, true)"), "1");
  Run("unit:StopAnimation('hurt_front_c', 1); unit:EnableAnimationComponent(false)");
  EXPECT_FALSE(player.Enabled());
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(1)"), "");
  EXPECT_EQ(Text("EntityComponent.AnimationUnit ~= nil"), "true");
}

// No frame is stepped here, so every check sees what the calls themselves have set. The three
// behaviours share the hero and its one animation unit, and each block starts from the state the
// last one left.
TEST_F(EntityWrapTest, TheStanceAndIdleBehavioursFromLua) {
  engine::Animation& player = hero->AddComponent<engine::Animation>();
  player.AddClip("stand_c", 2.0f, engine::WrapMode::Loop);
  player.AddClip("stand_battle_c", 2.0f, engine::WrapMode::Loop);
  player.AddClip("idle_c", 0.5f);
  player.AddClip("born_c", 0.5f);
  HangPointHolder& holder = hero->AddComponent<HangPointHolder>();
  holder.HangPoint_WeaponLeft = &harness.CreateObject("HangPoint_WeaponLeft", &hero->GetTransform());
  holder.HangPoint_WeaponBack1 = &harness.CreateObject("HangPoint_WeaponBack1", &hero->GetTransform());
  // The sword starts on the back point, so finding it under the left-hand point later proves that
  // ChangeState moved it.
  engine::SceneObject& sword = harness.CreateObject("sword", &holder.HangPoint_WeaponBack1->GetTransform());
  engine::SceneObject& blade = harness.CreateObject("sword_L_", &sword.GetTransform());
  Run("unit = hero:AddComponent(32)\n"
      "unit:PlayAnimation('stand_c', 0, false, 0, false, 1)\n"
      "combat = hero:AddComponent(33)\n"
      "combat:EnableWeaponStateSwtichable(true)\n"
      "combat:ChangeState(true, true, 0, 0)");
  EXPECT_EQ(sword.GetTransform().Parent(), &holder.HangPoint_WeaponLeft->GetTransform());
  EXPECT_TRUE(blade.ActiveSelf());
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(0)"), "stand_battle_c");
  Run("combat:ChangeState(true, false, 0, 0)");
  EXPECT_FALSE(blade.ActiveSelf()) << "only sheath variants show in peace";

  Run("horse = hero:AddComponent(35)\n"
      "horse:Init(2, 3, 'stand_c', nil)\n"
      "horse:StartBorn()");
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(0)"), "born_c");
  EXPECT_TRUE(hero->GetComponent<HorseStandBehaviour>()->IsBorning());
  // Stopping first ends the born phase begun above, and the restart must then report idling.
  Run("horse:StopIdle(); horse:StartIdle()");
  EXPECT_TRUE(hero->GetComponent<HorseStandBehaviour>()->IsIdling());

  Run("npc = hero:AddComponent(34)\n"
      "npc:Init('stand_c')\n"
      "npc:StartIdle()\n"
      "npc:StartNpcTalk()\n"
      "npc:StopIdle()");
  EXPECT_EQ(Text("unit:GetCurAnimNameAtLayer(0)"), "stand_c");
  // `combat` is passed by hand because pcall takes the bare function, without the colon call's
  // implicit self. Only one value follows it, against four in the calls above.
  EXPECT_NE(Text("select(2, pcall(combat.ChangeState, combat, true))").find("takes '2' arguments"), std::string::npos);
  EXPECT_EQ(Text("EntityComponent.CombatStateChangeBehaviour ~= nil and EntityComponent.NpcStandBehaviour ~= nil "
                 "and EntityComponent.HorseStandBehaviour ~= nil"),
            "true");
}

}  // namespace
}  // namespace client::test
