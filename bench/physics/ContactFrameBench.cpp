// A steady frame of a field where 200 pairs of colliders keep touching (half of them a trigger
// zone with a walker in it, half two solid spheres), every collider with a receiver of its
// events, against the same field with the pairs apart, both in this run: "touching_x" is the
// touching frame's time over the apart frame's, the price of finding and delivering the stays.
// A touching frame must allocate nothing once the pairs are steady ("allocs_per_frame"); the run
// is an error when it does, or when the receivers do not hear a stay of every pair each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/SphereCollider.h"
#include "support/FrameHarness.h"

namespace {

constexpr int kPairs = 200;

class StayCounter : public engine::Component, public engine::PhysicsEventReceiver {
public:
    explicit StayCounter(long long& stays) : stays_(stays) {}
    bool TicksEachFrame() const override { return false; }
    void OnTriggerStay(engine::Collider&) override { ++stays_; }
    void OnCollisionStay(const engine::Collision&) override { ++stays_; }

private:
    long long& stays_;
};

struct Field {
    support::FrameHarness harness;
    long long stays = 0;
};

// The pairs one beside the other along x, each pair's two colliders `gap` apart on z.
std::unique_ptr<Field> MakeField(float gap) {
    auto field = std::make_unique<Field>();
    for (int i = 0; i < kPairs; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        engine::SceneObject& first = field->harness.CreateObject("first");
        first.GetTransform().SetPosition({x, 0.0f, 0.0f});
        if (i % 2 == 0) {
            first.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        } else {
            first.AddComponent<engine::SphereCollider>();
        }
        first.AddComponent<StayCounter>(field->stays);
        engine::SceneObject& second = field->harness.CreateObject("second");
        second.GetTransform().SetPosition({x, 0.0f, gap});
        second.AddComponent<engine::SphereCollider>();
        second.AddComponent<StayCounter>(field->stays);
    }
    // Enter, then a first stay: the lists have grown to the field's size.
    field->harness.Step(3);
    return field;
}

void BM_ContactFrame(benchmark::State& state) {
    const std::unique_ptr<Field> touching = MakeField(0.5f);
    const std::unique_ptr<Field> apart = MakeField(5.0f);
    long long frames = 0;
    long long allocated = 0;
    const long long staysBefore = touching->stays;
    bench::TimeSideBySide(
        state, 1.0, "apart", "touching", [&] { apart->harness.Step(); },
        [&] {
            const long long before = bench::Allocations();
            touching->harness.Step();
            allocated += bench::Allocations() - before;
            ++frames;
        });
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (touching->stays - staysBefore != frames * 2 * kPairs) {
        state.SkipWithError("the receivers did not hear a stay of every pair each frame");
    } else if (apart->stays != 0) {
        state.SkipWithError("the pairs set apart touch");
    } else if (allocated != 0) {
        state.SkipWithError("a steady frame of touching pairs allocated");
    }
}

BENCHMARK(BM_ContactFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
