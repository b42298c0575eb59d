// The cost of an engine frame per ticking component at 1,000, 10,000 and 100,000 components,
// against a plain loop doing the frame's two passes (Update, then LateUpdate) as virtual calls on
// the same number of heap objects, both measured in this run. After the usual report the program
// prints each frame as a ratio of the plain loop of the same size, and of the frame at 1,000
// components (the per-component cost should stay flat as the scene grows).
//
// Beside them, the frame at 1,000 components whose scripts also do what game scripts do every
// frame on simple state changes: a subtree switched off and on, a text message sent, a search
// for components under an object, a look-up by path, a line logged to a joined handler, a
// repeating delayed call and an animation event. It counts the allocations it makes per frame
// ("allocs_per_frame"): none once warmed up, or the run is an error. No time ratio is claimed for
// it, as no other frame here does that work. A last case counts what a frame allocates for things
// it does for the first time on a scene made earlier (see BM_FirstUsesInALaterFrame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"

namespace {

class Ticker : public engine::Component {
public:
    long ticks = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    virtual void LateUpdate() {}
};
// Kept out of line so that the compiler cannot turn the loop's virtual calls into inlined code,
// which the engine's calls into components never are.
struct PlainTicker : PlainBase {
    long ticks = 0;
    [[gnu::noinline]] void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void SetPerComponent(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        for (auto& o : objects) o->LateUpdate();
        benchmark::ClobberMemory();
    }
    SetPerComponent(state);
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) engine.CreateObject("ticker").AddComponent<Ticker>();
    engine.Step();  // the Start calls stay out of the measurement
    for (auto _ : state) {
        engine.Step();
        benchmark::ClobberMemory();
    }
    SetPerComponent(state);
}

// Hears the subtree's switches and the messages.
class Listener : public engine::Component {
public:
    long heard = 0;
    void OnMessage(std::string_view method, std::string_view text) override {
        heard += static_cast<long>(method.size() + text.size());
    }

protected:
    void OnEnable() override { ++heard; }
    void OnDisable() override { ++heard; }
};

class Changer : public engine::Component {
public:
    engine::SceneObject* subtree = nullptr;
    engine::SceneObject* listener = nullptr;
    long found = 0;

protected:
    void Start() override {
        InvokeRepeating("tick", 0.0f, 1.0f / 30.0f, [this] { ++found; });
    }
    void Update() override {
        subtree->SetActive(!subtree->ActiveSelf());
        listener->SendMessage("OnHitFrame", "a text longer than a short string's own room");
        GetSceneObject().ForEachComponentInChildren<Listener>(true, [this](Listener* l) { found += l->heard; });
        found += GetSceneObject().GetComponentInChildren<engine::Animation>() != nullptr ? 1 : 0;
        found += GetEngine().GetSceneManager().FindObject("Changes/Subtree/Leaf3") != nullptr ? 1 : 0;
        engine::Log::Info("a line logged every frame, longer than a short string's own room");
        benchmark::DoNotOptimize(found);
    }
};

void BM_EngineFrameOfStateChanges(benchmark::State& state) {
    engine::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) engine.CreateObject("ticker").AddComponent<Ticker>();
    auto& root = engine.CreateObject("Changes");
    auto& changer = root.AddComponent<Changer>();
    changer.subtree = &engine.CreateObject("Subtree", &root.GetTransform());
    for (int i = 0; i < 8; ++i) {
        engine.CreateObject("Leaf" + std::to_string(i), &changer.subtree->GetTransform()).AddComponent<Listener>();
    }
    changer.listener = &engine.CreateObject("Listener", &root.GetTransform());
    changer.listener->AddComponent<Listener>();
    auto& animation = changer.listener->AddComponent<engine::Animation>();
    // Three events on a looping clip of a tenth of a second: every frame of the fixed step
    // (a thirtieth) crosses one.
    engine::AnimationState& clip = animation.AddClip("walk", 0.1f, engine::WrapMode::Loop);
    for (const float at : {0.01f, 0.045f, 0.08f}) clip.events.push_back({at, "OnFootstep", "the left foot, on the stone of the square"});
    animation.Play("walk");
    long logged = 0;
    const engine::Log::Subscription handler(
        [&logged](const std::string& condition, const std::string&, engine::LogType) { logged += static_cast<long>(condition.size()); });
    // The first two seconds make the room the later frames reuse (some frames cross two events).
    const bench::AllocationRounds counted = bench::CountAfterWarmUp(state, 60, [&engine] { engine.Step(); });
    benchmark::DoNotOptimize(logged);
    SetPerComponent(state);
    state.counters["allocs_per_frame"] = counted.PerRound();
    if (counted.allocations > 0) state.SkipWithError("a frame of simple state changes allocated");
}

// What a frame does for the first time long after the scene was made: an object made switched
// off is switched on, so that its component starts ticking, and a component invokes a name longer
// than a short string's own room. The room for both is made with the scene, so each round counts
// the allocations of that frame alone on a scene of its own ("allocs_per_first_use"): any is an
// error. The scene's 1,024 tickers fill the ticking lists to their room exactly; a first round,
// not counted, makes what the process shares between engines.
void BM_FirstUsesInALaterFrame(benchmark::State& state) {
    long long allocations = 0;
    long long rounds = 0;
    long ticks = 0;
    const auto round = [&ticks](long long* counted) {
        engine::Engine engine;
        for (int i = 0; i < 1023; ++i) engine.CreateObject("ticker").AddComponent<Ticker>();
        engine::SceneObject& later = engine.CreateObject("later");
        later.SetActive(false);
        Ticker& sleeper = later.AddComponent<Ticker>();
        Ticker& caller = engine.CreateObject("caller").AddComponent<Ticker>();
        // Earlier timed calls of short names, as every game's frames have made.
        for (const char* name : {"a", "b", "c", "d"}) caller.Invoke(name, 0.0f, [&ticks] { ++ticks; });
        for (int i = 0; i < 3; ++i) engine.Step();
        const long long before = bench::Allocations();
        later.SetActive(true);
        caller.Invoke("ChangeWeaponHangPoint", 0.0f, [&ticks] { ++ticks; });
        engine.Step();
        engine.Step();
        if (counted != nullptr) *counted += bench::Allocations() - before;
        ticks += sleeper.ticks;
    };
    round(nullptr);
    ticks = 0;
    for (auto _ : state) {
        round(&allocations);
        ++rounds;
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["allocs_per_first_use"] = rounds > 0 ? static_cast<double>(allocations) / static_cast<double>(rounds) : 0.0;
    // Per round: the four short calls, the long one and the switched-on ticker's two frames.
    if (ticks != 7 * rounds) {
        state.SkipWithError("the switched-on component or the delayed calls did not run");
    } else if (allocations > 0) {
        state.SkipWithError("a first use in a later frame allocated");
    }
}

BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineFrameOfStateChanges)->Arg(1000);
BENCHMARK(BM_FirstUsesInALaterFrame)->Iterations(20);

void PrintRatios(const bench::RatioReporter& report) {
    const double small = report.PerItem("BM_EngineFrame/1000");
    for (const char* size : {"1000", "10000", "100000"}) {
        const double plain = report.PerItem(std::string("BM_PlainVirtualLoop/") + size);
        const double frame = report.PerItem(std::string("BM_EngineFrame/") + size);
        if (plain > 0.0 && frame > 0.0 && small > 0.0) {
            std::printf("%6s components: frame %.2f ns each, %.2f of the plain loop, %.2f of the frame at 1000\n",
                        size, frame, frame / plain, frame / small);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
