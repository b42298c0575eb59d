// Cost per cast against many static colliders. Each run first times the same casts against 100
// colliders and reports the cost at N colliders as a ratio to it ("vs_100"); a brute-force test of
// every collider's box is timed beside it ("brute_vs_100"), to show what linear growth looks like.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Physics.h"
#include "support/FrameHarness.h"

namespace {

constexpr int kProbeCount = 256;

struct Field {
  std::unique_ptr<support::FrameHarness> harness;
  std::vector<glm::vec3> centres;
  std::vector<glm::vec3> probes;
};

// N unit boxes scattered over a square that grows with N (about 4 square units per box), and
// probe points above it.
Field MakeField(int count) {
  Field field;
  field.harness = std::make_unique<support::FrameHarness>();
  std::mt19937 random(7);
  const float side = 2.0f * std::sqrt(static_cast<float>(count));
  std::uniform_real_distribution<float> coordinate(0.0f, side);
  std::uniform_real_distribution<float> height(0.0f, 5.0f);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = field.harness->CreateObject("box");
    const glm::vec3 centre(coordinate(random), height(random), coordinate(random));
    object.GetTransform().SetPosition(centre);
    object.SetStatic(true);
    object.AddComponent<engine::BoxCollider>();
    field.centres.push_back(centre);
  }
  for (int i = 0; i < kProbeCount; ++i) field.probes.push_back({coordinate(random), 50.0f, coordinate(random)});
  engine::Physics::SyncTransforms();
  return field;
}

using Cast = bool (*)(const glm::vec3&);

bool Ray(const glm::vec3& from) { return engine::Physics::Raycast(from, {0, -1, 0}, 100.0f); }

bool Sphere(const glm::vec3& from) {
  engine::RaycastHit hit;
  return engine::Physics::SphereCast(from, 0.5f, {0, -1, 0}, hit, 100.0f);
}

// Every box tested in turn: the cost that a cast without a broadphase would pay.
bool BruteForce(const std::vector<glm::vec3>& centres, const glm::vec3& from) {
  bool hit = false;
  for (const glm::vec3& c : centres) {
    hit |= std::abs(from.x - c.x) <= 0.5f && std::abs(from.z - c.z) <= 0.5f && from.y >= c.y;
  }
  return hit;
}

template <class Body>
double SecondsPerCast(const Field& field, int rounds, Body body) {
  const auto start = std::chrono::steady_clock::now();
  int hits = 0;
  for (int r = 0; r < rounds; ++r) {
    for (const glm::vec3& probe : field.probes) hits += body(probe) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / (static_cast<double>(rounds) * kProbeCount);
}

void RunCasts(benchmark::State& state, Cast cast) {
  const int count = static_cast<int>(state.range(0));
  double baseline = 0.0;
  double bruteBaseline = 0.0;
  {
    const Field small = MakeField(100);
    baseline = SecondsPerCast(small, 40, cast);
    bruteBaseline = SecondsPerCast(small, 40, [&](const glm::vec3& p) { return BruteForce(small.centres, p); });
  }
  const Field field = MakeField(count);
  int hits = 0;
  size_t next = 0;
  const auto start = std::chrono::steady_clock::now();
  int64_t casts = 0;
  for (auto _ : state) {
    hits += cast(field.probes[next]) ? 1 : 0;
    next = (next + 1) % field.probes.size();
    ++casts;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  benchmark::DoNotOptimize(hits);
  const double perCast = elapsed.count() / static_cast<double>(casts > 0 ? casts : 1);
  const double brute = SecondsPerCast(field, 2, [&](const glm::vec3& p) { return BruteForce(field.centres, p); });
  state.counters["vs_100"] = perCast / baseline;
  state.counters["brute_vs_100"] = brute / bruteBaseline;
  state.counters["colliders_vs_100"] = static_cast<double>(count) / 100.0;
}

void BM_RaycastStatic(benchmark::State& state) { RunCasts(state, Ray); }
void BM_SphereCastStatic(benchmark::State& state) { RunCasts(state, Sphere); }

}  // namespace

BENCHMARK(BM_RaycastStatic)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCastStatic)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

namespace {

// The physics part of a frame (placing colliders and finding touching pairs) with N static
// colliders and 100 moving ones, as a ratio to the same frame with 100 static ones timed first in
// the same run. Static colliders that nobody moves should cost the frame nothing, so the ratio
// should stay near 1 at any N. The boxes stand on a square grid two units apart, and each mover
// rests on one of the grid's first hundred boxes, so every frame has the same hundred touching
// pairs to look at whatever N is.
Field MakeFrameField(int staticCount) {
  Field field;
  field.harness = std::make_unique<support::FrameHarness>();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(staticCount))));
  for (int i = 0; i < staticCount; ++i) {
    engine::SceneObject& object = field.harness->CreateObject("box");
    object.GetTransform().SetPosition({2.0f * static_cast<float>(i % side), 0.0f, 2.0f * static_cast<float>(i / side)});
    object.SetStatic(true);
    object.AddComponent<engine::BoxCollider>();
  }
  for (int i = 0; i < 100; ++i) {
    engine::SceneObject& mover = field.harness->CreateObject("mover");
    mover.GetTransform().SetPosition({2.0f * static_cast<float>(i % 10), 0.9f, 2.0f * static_cast<float>(i / 10)});
    mover.AddComponent<engine::SphereCollider>();
  }
  engine::Physics::SyncTransforms();
  // The first frames settle the broadphase (new boxes move to its tree of resting ones).
  for (int f = 0; f < 8; ++f) engine::Physics::Simulate();
  return field;
}

// The best of a few rounds of mean frame time, so that one round slowed by a busy machine does not
// stand for the case.
double SecondsPerFrame(int frames) {
  double best = 0.0;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) engine::Physics::Simulate();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = elapsed.count() / frames;
    if (round == 0 || perFrame < best) best = perFrame;
  }
  return best;
}

constexpr int kFramesPerRound = 400;

void BM_FrameStatic(benchmark::State& state) {
  double baseline = 0.0;
  {
    const Field small = MakeFrameField(100);
    baseline = SecondsPerFrame(kFramesPerRound);
  }
  const Field field = MakeFrameField(static_cast<int>(state.range(0)));
  double perFrame = 0.0;
  for (auto _ : state) perFrame = SecondsPerFrame(kFramesPerRound);
  state.SetIterationTime(perFrame);
  state.counters["frame_us"] = perFrame * 1.0e6;
  state.counters["vs_100"] = perFrame / baseline;
  state.counters["colliders_vs_100"] = static_cast<double>(state.range(0)) / 100.0;
}

}  // namespace

BENCHMARK(BM_FrameStatic)->Arg(100)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
