/*
 * Runs the same small simulation several times and compares the text it leaves behind. A component
 * writes its clocks, position and child count into a stream on each update, its routine adds lines
 * between them, and the final object tree is appended. Equal seeds must give equal text and a
 * different seed must not.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace {

// A wanderer moves by random steps, spawns and destroys helpers, and runs a routine with game and
// real-time waits: everything that could make two runs differ.
class Wanderer : public engine::Component {
public:
    explicit Wanderer(std::ostringstream& out) : out_(out) {}

protected:
    void Start() override { StartRoutine(Pulse()); }
    void Update() override {
        auto& engine = GetEngine();
        auto& random = engine.GetRandom();
        GetTransform().Translate({random.Range(-1.0f, 1.0f), 0.0f, random.Range(-1.0f, 1.0f)});
        if (random.Range(0, 4) == 0) engine.CreateObject("helper", &GetTransform());
        // Destroy is deferred to the end of the frame, so the child count written below still
        // includes the child given up here.
        if (GetTransform().ChildCount() > 2) engine::Object::Destroy(&GetTransform().GetChild(0)->GetSceneObject());
        const glm::vec3 p = GetTransform().Position();
        out_ << engine.GetTime().FrameCount() << ' ' << engine.GetTime().TimeSinceStart() << ' '
             << engine.GetTime().RealtimeSinceStartup() << ' ' << p.x << ' ' << p.z << ' '
             << GetTransform().ChildCount() << '\n';
    }

private:
    engine::Routine Pulse() {
        for (;;) {
            co_await engine::WaitForSeconds{0.25f};
            out_ << "pulse " << GetEngine().GetTime().FrameCount() << '\n';
            co_await engine::WaitForSecondsRealtime{0.1f};
        }
    }
    std::ostringstream& out_;
};

// The seed is the only thing that varies between runs; step count, time scale and starting objects
// are fixed. A new harness each time keeps state of one run out of the next.
std::string RunOnce(uint32_t seed) {
    support::HarnessOptions options;
    options.randomSeed = seed;
    support::FrameHarness h(options);
    std::ostringstream out;
    h.CreateObject("W").AddComponent<Wanderer>(out);
    // With a scale other than 1, game time and real time drift apart, so the two waits of the
    // routine and the two clocks in the trace are not just copies of each other.
    h.Engine().GetTime().SetTimeScale(1.5f);
    h.Step(120);
    out << h.Describe();
    return out.str();
}

}  // namespace

TEST(Determinism, SameInputsGiveTheSameFrameTrace) {
    const std::string first = RunOnce(7);
    EXPECT_EQ(first, RunOnce(7));
    EXPECT_NE(first, RunOnce(8)) << "the trace depends on the seed, so the comparison means something";
    EXPECT_NE(first.find("pulse"), std::string::npos);
}
