// One late tick of the camera manager with the follow camera behind a moving host, a wall and
// the ground, against the same sphere cast, two ground casts and view arithmetic done directly on
// the physics world. Both run at 10 and at 10,000 colliders, so a cost that grows with the world
// faster than the casts themselves shows as a widening ratio. Two last cases take the game camera
// back from a fight lock, as every switch to it does, and from a scripted flight with a completion;
// each is an error when it allocates once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "AllocationCounter.h"
#include "camera/CCamCtrlMan.h"
#include "camera/GameUtilCamera.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"
#include "support/FrameHarness.h"

namespace {

struct World {
  explicit World(int colliders) {
    rig = &harness.CreateObject("MainCameraRoot");
    camera = &harness.CreateObject("Main Camera", &rig->GetTransform()).AddComponent<engine::Camera>();
    host = &harness.CreateObject("Hero");
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, "Terrain");
    Box("Wall", {0, 2, 4}, {60, 10, 0.5f}, "Buildings");
    // Clutter far from the camera: the casts must not pay for it.
    for (int i = 2; i < colliders; ++i) {
      const float x = 1000.0f + static_cast<float>(i % 100) * 3.0f;
      const float z = 1000.0f + static_cast<float>(i / 100) * 3.0f;
      Box("Clutter", {x, 1, z}, {1, 2, 1}, "Buildings");
    }
    engine::Physics::SyncTransforms();
    client::Main::Main3DCamera = camera;
    client::Main::HostPalyer = &host->GetTransform();
    man().SetCurCamCtrl(client::CCamCtrlMan::GAME, true);
    man().GetGameCamCtrl()->SetHeightOffsetInterval(1.25f, 1.25f, true);
  }
  ~World() {
    client::CCamCtrlMan::ClearInstance();
    client::Main::Reset();
  }
  static client::CCamCtrlMan& man() { return client::CCamCtrlMan::Instance(); }
  void Box(const char* name, glm::vec3 center, glm::vec3 size, const char* layer) {
    engine::SceneObject& object = harness.CreateObject(name);
    object.GetTransform().SetPosition(center);
    object.SetLayer(engine::LayerMask::NameToLayer(layer));
    object.AddComponent<engine::BoxCollider>().SetSize(size);
  }
  void MoveHost() {
    x = x > 20.0f ? -20.0f : x + 0.05f;
    host->GetTransform().SetPosition({x, 0, 0});
  }

  support::FrameHarness harness;
  engine::SceneObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* host = nullptr;
  float x = -20.0f;
};

void BM_ManagerLateTick(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    world.MoveHost();
    World::man().Tick(1.0f / 30.0f);
  }
}

void BM_RawCastsBaseline(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  const int mask = client::CEngineUtil::LayerMaskTerrainCameraCollision;
  for (auto _ : state) {
    world.MoveHost();
    const glm::vec3 look = world.host->GetTransform().Position() + glm::vec3(0, 1.25f, 0);
    const float pitch = glm::radians(-14.25f);
    const float yaw = glm::radians(180.0f);
    const glm::vec3 dir = glm::normalize(
        glm::vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)));
    engine::RaycastHit hit;
    const bool blocked = engine::Physics::SphereCast(look, 0.1f, -dir, hit, 6.0f, mask);
    const glm::vec3 pos = look - dir * (blocked ? std::max(hit.distance, 0.5f) : 6.0f);
    engine::RaycastHit ground;
    engine::Physics::SphereCast(look + glm::vec3(0, 200, 0), 0.1f, {0, -1, 0}, ground, 300.0f,
                                client::CEngineUtil::LayerMaskTerrain);
    engine::Physics::SphereCast(pos + glm::vec3(0, 200, 0), 0.1f, {0, -1, 0}, ground, 300.0f,
                                client::CEngineUtil::LayerMaskTerrain);
    world.rig->GetTransform().SetPosition(pos);
    world.rig->GetTransform().SetForward(glm::normalize(look - pos));
    benchmark::DoNotOptimize(pos);
  }
}

// A fight lock on the follow camera and the switch back to the game camera, which sets the modes
// of the lock priorities again.
void BM_GameCameraSwitch(benchmark::State& state) {
  World world(10);
  client::CPlayerFollowCam& follow = *World::man().GetGameCamCtrl();
  constexpr int kFightPriority = client::CPlayerFollowCam::kNormalPriority + 10;
  const auto lockAndSwitch = [&follow] {
    follow.SetCamParams(true, kFightPriority);
    World::man().SetCurCamCtrl(client::CCamCtrlMan::GAME, true);
  };
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, 4, lockAndSwitch);
  state.counters["allocs_per_switch"] = counted.PerRound();
  if (World::man().GetCurCamCtrlMode() != client::CCamCtrlMan::GAME) {
    state.SkipWithError("the switch did not leave the game camera in charge");
  } else if (counted.allocations > 0) {
    state.SkipWithError("a switch back to the game camera allocated once warm");
  }
}

// The scripts fly the camera out to the exterior view with a completion and take the game camera
// back before it arrives, as a panel opened and closed at once does: the completion is held by the
// exterior camera, then dropped uncalled. An error when that allocates once warm.
void BM_ScriptedSwitchWithCompletion(benchmark::State& state) {
  World world(10);
  client::LuaScriptMgr& scripts = client::LuaScriptMgr::Instance();
  lua_State* L = scripts.GetL();
  lua_newtable(L);
  for (const client::LuaMethod& row : client::GameUtilCamera::Rows()) {
    lua_pushcfunction(L, row.func);
    lua_setfield(L, -2, row.name);
  }
  lua_setglobal(L, "GameUtil");
  scripts.DoString("arrived = 0 function FlyOut() GameUtil.SetCameraParams(6, true, nil, 1, function() arrived = arrived + 1 end) end");
  lua_getglobal(L, "FlyOut");
  const int flyOut = luaL_ref(L, LUA_REGISTRYINDEX);
  engine::tween::TweenManager& tweens = engine::tween::TweenManager::Of(world.harness.Engine());
  bool flew = true;
  const auto flyOutAndBack = [&] {
    lua_rawgeti(L, LUA_REGISTRYINDEX, flyOut);
    flew = lua_pcall(L, 0, 0, 0) == 0 && World::man().GetCurCamCtrlMode() == client::CCamCtrlMan::EXTERIOR && flew;
    World::man().SetCurCamCtrl(client::CCamCtrlMan::GAME, true);
    // The tween pass of the next frame takes the stopped flights back into the pool.
    tweens.Update(0.0f, 0.0f);
  };
  const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, 4, flyOutAndBack);
  state.counters["allocs_per_switch"] = counted.PerRound();
  luaL_unref(L, LUA_REGISTRYINDEX, flyOut);
  scripts.Destroy();
  if (!flew) {
    state.SkipWithError("the scripts' call did not put the exterior camera in charge");
  } else if (counted.allocations > 0) {
    state.SkipWithError("a scripted switch with a completion allocated once warm");
  }
}

BENCHMARK(BM_GameCameraSwitch);
BENCHMARK(BM_ScriptedSwitchWithCompletion);
BENCHMARK(BM_RawCastsBaseline)->Arg(10)->Arg(10000);
BENCHMARK(BM_ManagerLateTick)->Arg(10)->Arg(10000);

}  // namespace
