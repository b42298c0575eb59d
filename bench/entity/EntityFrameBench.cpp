// The cost of one frame of the entity registry with every monster walking, at 100, 1,000 and
// 10,000 monsters over a flat ground collider, against a bare loop doing the same step, the same
// turn and the same downward ground ray per entity on plain records, and the same loop without
// the ray. After the usual report the program prints each size per entity as a ratio of the bare
// loop, the cost at 10,000 as a ratio of the cost at 100 beside the bare loop's own growth, and the
// allocations of a warm frame. A last case sends the host's move through the scripts, and is an
// error when a warm send allocates.
//
// The growth compares runs made at different moments, and at 10,000 entities a frame no longer
// fits in the core's own cache, so the load other programs put on the shared cache moves that
// size far more than the small one. Every case therefore runs five times with the repetitions of
// all cases shuffled together, and the median of each stands for it: a busy spell falls on every
// size alike instead of on whichever happened to run then.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "entity/Behaviors.h"
#include "entity/CLogicObjectMan.h"
#include "entity/EntityTypes.h"
#include "entity/ObjectBehaviour.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;
constexpr float kSpeed = 2.0f;

void SetPerEntity(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * state.range(0)); }

// Far targets: every monster keeps walking for the whole run.
glm::vec3 StartOf(int64_t i) { return {static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)}; }
glm::vec3 TargetOf(int64_t i) { return {1.0e5f, 0.0f, static_cast<float>(i / 100)}; }

void MakeGround(engine::Engine& engine) {
    engine::SceneObject& ground = engine.CreateObject("Ground");
    ground.SetLayer(client::CEngineUtil::Layer_Terrain);
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize({4.0e5f, 1.0f, 4.0e5f});
    box.SetCenter({0.0f, -0.5f, 0.0f});
}

struct Walker {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 target{0.0f};
};

// What a monster's walk does in a frame: the horizontal direction, the step, the placement and
// a share of the turn towards the walking direction.
template <bool Ray>
[[gnu::noinline]] void StepWalker(Walker& w, float dt) {
    glm::vec3 dir = w.target - w.position;
    dir.y = 0.0f;
    const float length = glm::length(dir);
    dir = length < 0.02f ? w.rotation * glm::vec3(0, 0, 1) : dir / length;
    glm::vec3 p = w.position + dir * (kSpeed * dt);
    if constexpr (Ray) p.y = client::CEngineUtil::GetMapHeight(p, 0.0f);
    w.position = p;
    glm::vec3 fwd = w.rotation * glm::vec3(0, 0, 1);
    fwd.y = 0.0f;
    w.rotation = glm::slerp(engine::Transform::LookRotation(fwd), engine::Transform::LookRotation(dir), 0.3f);
}

template <bool Ray>
void BM_BareLoop(benchmark::State& state) {
    engine::Engine engine;
    MakeGround(engine);
    engine.Step();
    std::vector<Walker> walkers(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < walkers.size(); ++i) {
        walkers[i].position = StartOf(static_cast<int64_t>(i));
        walkers[i].target = TargetOf(static_cast<int64_t>(i));
    }
    for (auto _ : state) {
        for (Walker& w : walkers) StepWalker<Ray>(w, kStep);
        benchmark::ClobberMemory();
    }
    SetPerEntity(state);
}

void BM_EntityFrame(benchmark::State& state) {
    client::EntityTypes::Register();
    engine::Engine engine;
    engine.SetFixedStep(kStep);
    MakeGround(engine);
    auto& registry = client::CLogicObjectMan<client::ObjectBehaviour>::Instance();
    registry.Cleanup();
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::SceneObject& model = engine.CreateObject("monster");
        model.GetTransform().SetPosition(StartOf(i));
        auto& comp = model.AddComponent<client::ObjectBehaviour>();
        comp.ObjType = client::OBJ_TYPE::MONSTER;
        registry.Add(&comp);
        auto* move = dynamic_cast<client::MoveBehavior*>(comp.AddBehavior(client::BehaviorType::Move));
        move->SetData(TargetOf(i), kSpeed, nullptr, 0.0f, false);
    }
    engine.Step();
    registry.Tick(kStep);  // warm: the first pass may size what it keeps
    long long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        registry.Tick(kStep);
        allocations += bench::Allocations() - before;
        ++frames;
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    SetPerEntity(state);
    registry.Cleanup();
}

// The host's move sent to the server through the scripts, as its walk does several times a
// second: once the state is warm the send takes no memory of the host's.
void BM_HostMoveSync(benchmark::State& state) {
    client::LuaStatic::Load = [](std::string_view name) {
        return client::LuaStatic::DefaultLoader(std::string(CLIENT_SAMPLE_LUA) + "/" + std::string(name));
    };
    client::LuaScriptMgr& mgr = client::LuaScriptMgr::Instance();
    mgr.Start();
    mgr.DoString("movesSent = 0 function SendProtocol_RoleMove(...) movesSent = movesSent + select('#', ...) end");
    client::EntityServices::CurrentMapId = [] { return std::int32_t{7}; };
    engine::Engine engine;
    engine::SceneObject& host = engine.CreateObject("host");
    auto& comp = host.AddComponent<client::ObjectBehaviour>();
    comp.ObjType = client::OBJ_TYPE::HOSTPLAYER;
    comp.NeedSyncPos = true;
    const glm::vec3 dir(1.0f, 0.0f, 0.0f);
    const glm::vec3 dest(10.0f, 0.0f, 0.0f);
    constexpr int kWarmUp = 16;
    const bench::AllocationRounds counted =
        bench::CountAfterWarmUp(state, kWarmUp, [&] { comp.SyncHostMoveInfo(dir, false, true, dest); });
    lua_State* L = mgr.GetL();
    lua_getglobal(L, "movesSent");
    const bool reached = lua_tonumber(L, -1) == 15.0 * static_cast<double>(kWarmUp + counted.rounds);
    lua_pop(L, 1);
    client::EntityServices::CurrentMapId = nullptr;
    mgr.Destroy();
    state.counters["allocs_per_send"] = counted.PerRound();
    if (!reached) {
        state.SkipWithError("the scripts did not get every move with its fifteen values");
    } else if (counted.allocations > 0) {
        state.SkipWithError("a move sync allocated once warm");
    }
}
BENCHMARK(BM_HostMoveSync);

constexpr int kRepetitions = 5;
BENCHMARK_TEMPLATE(BM_BareLoop, true)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_BareLoop, false)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);
BENCHMARK(BM_EntityFrame)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

// CPU time per entity of the median repetition: on a shared machine the wall clock also counts
// the time the program waited for a core, which has nothing to do with the entities.
double PerEntity(const bench::RatioReporter& report, const char* base, const char* size) {
    const std::string name = std::string(base) + "/" + size + "/repeats:" + std::to_string(kRepetitions);
    return report.GetCpu(name) / std::atof(size);
}

void PrintRatios(const bench::RatioReporter& report) {
    for (const char* size : {"100", "1000", "10000"}) {
        const double bare = PerEntity(report, "BM_BareLoop<true>", size);
        const double math = PerEntity(report, "BM_BareLoop<false>", size);
        const double entities = PerEntity(report, "BM_EntityFrame", size);
        if (bare > 0.0 && entities > 0.0) {
            std::printf("%6s monsters: %.1f ns each, %.2f of the bare loop with the ground ray (vector math alone %.1f ns)\n",
                        size, entities, entities / bare, math);
        }
    }
    bench::RatioReporter::PrintRatio("per-entity cost at 10000 / at 100", PerEntity(report, "BM_EntityFrame", "10000"),
                                     PerEntity(report, "BM_EntityFrame", "100"));
    bench::RatioReporter::PrintRatio("bare loop with the ground ray, 10000 / 100",
                                     PerEntity(report, "BM_BareLoop<true>", "10000"), PerEntity(report, "BM_BareLoop<true>", "100"));
}

}  // namespace

// The repetitions are shuffled unless the command line says otherwise.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    const bool given = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
        return std::string(a).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!given) args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    return bench::RunWithRatios(count, args.data(), PrintRatios);
}
