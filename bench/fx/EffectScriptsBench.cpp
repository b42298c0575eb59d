// Effect scripts per frame.
// Arcs: one frame (Tick and LateTick) of 200 two-layer arcs of 31 vertices each, against a bare
// loop writing the same number of jittered points into plain arrays in the same run ("vs_bare").
// Particle trails: a whole engine frame with 100 and with 1,000 live trails (four per script); the
// cost per trail at 1,000 over that at 100 ("per_trail_1000_vs_100") shows whether it stays linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/Camera.h"
#include "fx/PYR3_ParticleTrail.h"
#include "fx/Voltwire_Arc.h"
#include "support/FrameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_ArcFrame(benchmark::State& state) {
  support::FrameHarness h;
  h.CreateObject("Cam").AddComponent<engine::Camera>().GetTransform().SetPosition({9, 0, -40});
  auto& from = h.CreateObject("From");
  auto& to = h.CreateObject("To");
  to.GetTransform().SetPosition({18, 0, 0});
  std::vector<client::Voltwire_Arc*> arcs;
  for (int i = 0; i < 200; ++i) {
    auto& arc = h.CreateObject("Arc").AddComponent<client::Voltwire_Arc>();
    arc.SetEnabled(false);
    arc.lifetime = 1e6f;
    arc.arcs.resize(2);
    for (auto& layer : arc.arcs) {
      layer.material = std::make_shared<engine::Material>("Arc", "Fx/Arc");
      layer.sizeOptions.segmentLength = 2.0f;  // S 10
      layer.sizeOptions.numberOfSmoothingSegments = 2;  // V 31
      layer.oscillations = {{client::OscillationType::sine_wave, 4.0f, 0.5f, 0.0f, 90.0f}};
    }
    arc.arcs[1].oscillations[0].type = client::OscillationType::zigzag;
    arc.SetData(&from.GetTransform(), &to.GetTransform());
    arc.SetActive(true);
    arcs.push_back(&arc);
  }
  h.Step(2);
  const size_t points = 200 * 2 * 31;
  std::vector<glm::vec3> bare(points);
  engine::Random& random = h.Engine().GetRandom();
  const float dt = 1.0f / 30.0f;
  double arcSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (client::Voltwire_Arc* arc : arcs) {
      arc->Tick(dt);
      arc->LateTick(dt);
    }
    const auto t1 = Clock::now();
    for (size_t i = 0; i < points; ++i) {
      const float t = static_cast<float>(i % 31) / 30.0f;
      bare[i] = glm::vec3(18.0f * t, 0.0f, 0.0f) +
                glm::vec3(random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f));
    }
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(bare.data());
    arcSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  if (arcs.front()->VertexCount(0) != 31) state.SkipWithError("the arcs do not have 31 vertices");
  state.counters["vs_bare"] = bareSeconds > 0 ? arcSeconds / bareSeconds : 0;
}
BENCHMARK(BM_ArcFrame)->Unit(benchmark::kMillisecond);

// One harness with `scripts` particle trail scripts of four live particles each.
struct TrailScene {
  support::FrameHarness h;
  explicit TrailScene(int scripts) {
    for (int s = 0; s < scripts; ++s) {
      auto& object = h.CreateObject("Sparks");
      object.GetTransform().SetPosition({static_cast<float>(s), 0, 0});
      auto& ps = object.AddComponent<engine::ParticleSystem>();
      ps.Emission().enabled = false;
      auto& trail = object.AddComponent<client::PYR3_ParticleTrail>();
      trail.Trail.TrailLifeTime = 0.0f;
      trail.Trail.VertexLifeTime = 0.5f;
      for (int i = 0; i < 4; ++i) {
        engine::ParticleEmitParams params;
        params.rotation = static_cast<float>(i);
        params.startLifetime = 1e6f;
        params.velocity = {0.0f, 1.0f, static_cast<float>(i)};
        ps.Emit(params, 1);
      }
    }
    h.Step(30);  // every trail started and grown to its steady length
  }
  double FrameSeconds() {
    const auto t0 = Clock::now();
    h.Step(1);
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
};

void BM_ParticleTrails(benchmark::State& state) {
  TrailScene small(25);
  TrailScene large(250);
  double smallSeconds = 0, largeSeconds = 0;
  for (auto _ : state) {
    smallSeconds += small.FrameSeconds();
    largeSeconds += large.FrameSeconds();
  }
  const double perSmall = smallSeconds / 100.0;
  const double perLarge = largeSeconds / 1000.0;
  state.counters["per_trail_1000_vs_100"] = perSmall > 0 ? perLarge / perSmall : 0;
}
BENCHMARK(BM_ParticleTrails)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
