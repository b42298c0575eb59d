// The cost of a frame of linear motors in flight, per motor, at 1,000 and 10,000 motors, against
// a bare loop doing the same step and look-at math on plain records in the same run. After the
// usual report the program prints each size as a ratio of the bare loop, and the cost at 10,000
// as a ratio of the cost at 1,000 (it should stay flat as the volley grows).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "entity/CLinearMotor.h"
#include "entity/EntityTypes.h"
#include "RatioReporter.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

void SetPerMotor(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * state.range(0)); }

// Far destinations and a slow speed: every motor stays in flight for the whole run.
glm::vec3 DestOf(int64_t i) { return {1.0e6f, 0.0f, static_cast<float>(i % 97)}; }

struct Flight {
    glm::vec3 position{0.0f};
    glm::vec3 dest{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

[[gnu::noinline]] void StepFlight(Flight& flight, float speed, float tolerance, float dt) {
    const glm::vec3 v = flight.dest - flight.position;
    const float length = glm::length(v);
    const glm::vec3 dir = length < 0.001f ? glm::vec3(0.0f) : v / length;
    const float step = speed * dt;
    if (std::fabs(length - step) < tolerance) {
        flight.position = flight.dest;
    } else {
        flight.position += dir * step;
    }
    const glm::vec3 up = glm::cross(dir, glm::cross(glm::vec3(0, 1, 0), dir));
    flight.rotation = engine::Transform::LookRotation(flight.dest - flight.position, up);
}

void BM_BareFlightLoop(benchmark::State& state) {
    std::vector<Flight> flights(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < flights.size(); ++i) flights[i].dest = DestOf(static_cast<int64_t>(i));
    for (auto _ : state) {
        for (Flight& flight : flights) StepFlight(flight, 1.0f, 0.2f, kStep);
        benchmark::ClobberMemory();
    }
    SetPerMotor(state);
}

void BM_LinearMotorFrame(benchmark::State& state) {
    client::EntityTypes::Register();
    engine::Engine engine;
    engine.SetFixedStep(kStep);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& motor = engine.CreateObject("arrow").AddComponent<client::CLinearMotor>();
        motor.Fly(glm::vec3(0.0f), DestOf(i), 1.0f, 0.2f, nullptr);
    }
    engine.Step();  // the Start calls stay out of the measurement
    for (auto _ : state) {
        engine.Step();
        benchmark::ClobberMemory();
    }
    SetPerMotor(state);
}

BENCHMARK(BM_BareFlightLoop)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LinearMotorFrame)->Arg(1000)->Arg(10000);

void PrintRatios(const bench::RatioReporter& report) {
    for (const char* size : {"1000", "10000"}) {
        const double bare = report.PerItem(std::string("BM_BareFlightLoop/") + size);
        const double motors = report.PerItem(std::string("BM_LinearMotorFrame/") + size);
        if (bare > 0.0 && motors > 0.0) {
            std::printf("%6s motors: %.2f ns each, %.2f of the bare loop\n", size, motors, motors / bare);
        }
    }
    bench::RatioReporter::PrintRatio("per-motor cost at 10000 / at 1000", report.PerItem("BM_LinearMotorFrame/10000"),
                                     report.PerItem("BM_LinearMotorFrame/1000"));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
