// The cost of one frame of the entity registry with every monster walking, at 100, 1,000 and
// 10,000 monsters over a flat ground collider, against a bare loop doing the same step, the same
// turn and the same downward ground ray per entity on plain records, and the same loop without
// the ray. After the usual report the program prints each size per entity as a ratio of the bare
// loop, the cost at 10,000 as a ratio of the cost at 100 beside the bare loop's own growth, and the
// allocations of a warm frame. A last case sends the host's move through the scripts, and is an
// error when a warm send allocates. The cases after it count what an entity allocates when it
// does something for the first time in a frame long after it was made.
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
#include "engine/Routine.h"
#include "engine/Wait.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/animation/Animation.h"
#include "entity/AnimationInfo.h"
#include "entity/AnimationUnit.h"
#include "entity/Behaviors.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/HangPointHolder.h"
#include "entity/NpcStandBehaviour.h"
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

// What an entity does for the first time long after it was made, each round on a scene of its
// own: its behaviours end, a hero draws its weapons (timed steps of long names, the weapons
// moved to the hand points) and an NPC starts idling with stand loops of a new length. The room
// for all of it is made with the entity, so the counted part of a round allocates nothing
// ("allocs_per_round"), or the run is an error. The engine of a round has run timed calls and
// routines before, as every game's has, and a first round, not counted, makes what the process
// shares between engines.
class FirstUses {
public:
    // `round(count)` builds its scene and hands the part to count to `count`, which answers
    // whether the entity did what it was asked.
    template <class Round>
    void Run(benchmark::State& state, const char* what, Round&& round) {
        round([](auto&& act) { (void)act(); });
        bool reached = true;
        for (auto _ : state) {
            round([&](auto&& act) {
                const long long before = bench::Allocations();
                reached = act() && reached;
                allocations_ += bench::Allocations() - before;
            });
            ++rounds_;
        }
        state.counters["allocs_per_round"] =
            rounds_ > 0 ? static_cast<double>(allocations_) / static_cast<double>(rounds_) : 0.0;
        if (!reached) {
            state.SkipWithError("the entity did not do what the round asked of it");
        } else if (allocations_ > 0) {
            state.SkipWithError(what);
        }
    }

private:
    long long allocations_ = 0;
    long long rounds_ = 0;
};

// Earlier timed calls and a routine of the engine, ended before the round counts.
class EarlierWork : public engine::Component {
public:
    void Run() {
        for (const char* name : {"a", "b", "c", "d"}) Invoke(name, 0.0f, [] {});
        (void)StartRoutine(Wait());
    }

private:
    engine::Routine Wait() { co_await engine::WaitForSeconds{0.01f}; }
};

void StepFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
}

void BM_BehavioursEndInALaterFrame(benchmark::State& state) {
    client::EntityTypes::Register();
    constexpr client::BehaviorType kKinds[] = {client::BehaviorType::Move, client::BehaviorType::Turn,
                                               client::BehaviorType::Follow, client::BehaviorType::Dash};
    FirstUses().Run(state, "ending or restarting a behaviour allocated", [&](auto&& count) {
        engine::Engine engine;
        auto& comp = engine.CreateObject("monster").AddComponent<client::ObjectBehaviour>();
        comp.ObjType = client::OBJ_TYPE::MONSTER;
        for (const client::BehaviorType kind : kKinds) comp.AddBehavior(kind);
        engine.Step();
        count([&] {
            for (const client::BehaviorType kind : kKinds) comp.RemoveBehavior(kind);
            comp.AddBehavior(client::BehaviorType::Turn);
            return comp.ActiveBehaviorCount() == 1 && comp.InactiveBehaviorCount() == 3;
        });
    });
}

engine::SceneObject& ChildOf(engine::Engine& engine, engine::SceneObject& parent, const char* name) {
    return engine.CreateObject(name, &parent.GetTransform());
}

void BM_WeaponsDrawnInALaterFrame(benchmark::State& state) {
    client::EntityTypes::Register();
    FirstUses().Run(state, "drawing the weapons allocated", [&](auto&& count) {
        engine::Engine engine;
        engine.SetFixedStep(kStep);
        engine.CreateObject("earlier").AddComponent<EarlierWork>().Run();
        engine::SceneObject& hero = engine.CreateObject("hero");
        auto& player = hero.AddComponent<engine::Animation>();
        for (const char* clip : {"stand_c", "stand_battle_c"}) player.AddClip(clip, 2.0f, engine::WrapMode::Loop);
        player.AddClip("battle_end_c", 1.0f);
        auto& holder = hero.AddComponent<client::HangPointHolder>();
        holder.HangPoint_WeaponLeft = &ChildOf(engine, hero, "HangPoint_WeaponLeft");
        holder.HangPoint_WeaponRight = &ChildOf(engine, hero, "HangPoint_WeaponRight");
        holder.HangPoint_WeaponBack1 = &ChildOf(engine, hero, "HangPoint_WeaponBack1");
        holder.HangPoint_WeaponBack2 = &ChildOf(engine, hero, "HangPoint_WeaponBack2");
        engine::SceneObject& sword = ChildOf(engine, *holder.HangPoint_WeaponBack1.Get(), "sword");
        engine::SceneObject& shield = ChildOf(engine, *holder.HangPoint_WeaponBack2.Get(), "shield");
        auto& unit = hero.AddComponent<client::AnimationUnit>();
        unit.PlayAnimation("stand_c", 0.0f, false, -1.0f, false, 1.0f);
        auto& combat = hero.AddComponent<client::CombatStateChangeBehaviour>();
        StepFrames(engine, 3);
        count([&] {
            combat.ChangeState(false, true, 0.1f, 0.2f);
            StepFrames(engine, 45);
            return sword.GetTransform().Parent() == &holder.HangPoint_WeaponLeft.Get()->GetTransform() &&
                   shield.GetTransform().Parent() == &holder.HangPoint_WeaponRight.Get()->GetTransform() &&
                   !combat.IsChangingNow();
        });
    });
}

void BM_IdleStartsInALaterFrame(benchmark::State& state) {
    client::EntityTypes::Register();
    int round = 0;
    FirstUses().Run(state, "starting to idle allocated", [&](auto&& count) {
        engine::Engine engine;
        engine.SetFixedStep(kStep);
        engine.CreateObject("earlier").AddComponent<EarlierWork>().Run();
        engine::SceneObject& npc = engine.CreateObject("smith");
        auto& clips = npc.AddComponent<engine::Animation>();
        // A stand clip of a length no earlier round had: its loops are waits not seen before.
        clips.AddClip("stand_c", 1.0f + 0.01f * static_cast<float>(++round), engine::WrapMode::Loop);
        clips.AddClip("idle_look", 0.6f);
        npc.AddComponent<client::AnimationInfo>().animationPaths = {"npc/smith/stand_c.anim", "npc/smith/idle_look.anim"};
        npc.AddComponent<client::AnimationUnit>();
        auto& stand = npc.AddComponent<client::NpcStandBehaviour>();
        stand.Init("stand_c");
        StepFrames(engine, 3);
        count([&] {
            stand.StartIdle();
            return stand.IsIdling();
        });
    });
}

BENCHMARK(BM_BehavioursEndInALaterFrame)->Iterations(20);
BENCHMARK(BM_WeaponsDrawnInALaterFrame)->Iterations(20);
BENCHMARK(BM_IdleStartsInALaterFrame)->Iterations(20);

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
