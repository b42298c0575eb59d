// The particle package per frame: one layer of 1,000, 10,000 and 50,000 camera-facing sprites,
// each node run through a jet, gravity and rotation over life and rebuilt into the shared pool,
// then the pool uploaded. Against a bare loop in the same run that applies the same three rules
// and writes four vertices per node into a plain array ("vs_bare"); the cost per node at each size
// over the cost at 1,000 ("per_node_vs_1000") shows whether it stays flat; "allocs_per_frame"
// counts heap allocations of the package's frame once warm.
// The bare loop runs the package's own formulas (the jet's step along the normalised velocity that
// stops at zero, planar gravity as an acceleration, a fixed turn rate) and builds each quad from a
// turned camera-facing basis; it keeps no life clock, no refresh gate and uploads nothing, all of
// which the package's frame does, so the ratio leans towards the bare loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "AllocationCounter.h"
#include "engine/bundles/Material.h"
#include "engine/physics/Camera.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"
#include "fx/qelvo/QelvoComponent.h"
#include "support/FrameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace q = client::Qelvo;

double gPerNodeAt1000 = 0.0;

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  float angle;
};

void BM_QelvoFrame(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  support::FrameHarness h;
  h.CreateObject("Cam").AddComponent<engine::Camera>().GetTransform().SetPosition({0, 0, -30});
  engine::SceneObject& object = h.CreateObject("Fx");
  auto& fx = object.AddComponent<q::QelvoComponent>();
  fx.SetEnabled(false);
  auto& layer = h.CreateObject("Sparks", &object.GetTransform()).AddComponent<q::EffectLayer>();
  layer.Material = std::make_shared<engine::Material>("fx_add", "Particles/Additive");
  layer.MaxENodes = nodes;
  layer.IsBurstEmit = true;
  layer.EmitRate = static_cast<float>(nodes);
  layer.EmitType = q::EMITTYPE::SPHERE;
  layer.Radius = 2.0f;
  layer.DirType = q::DIRECTION_TYPE::Sphere;
  layer.OriSpeed = 0.5f;
  layer.JetAffectorEnable = true;
  layer.JetMag = -0.01f;
  layer.GravityAffectorEnable = true;
  layer.GravityMag = 0.001f;
  layer.RotAffectorEnable = true;
  layer.RotateType = q::RSTYPE::SIMPLE;
  layer.DeltaRot = 90.0f;
  fx.SetActive(true);
  // A little over the refresh interval, so that every frame rebuilds every sprite.
  const float dt = 0.034f;
  for (int i = 0; i < 3; ++i) {
    layer.Tick(dt);
    fx.UpdateMeshObj();
  }
  if (layer.AvailableNodeCount != 0) state.SkipWithError("not every node was emitted");

  std::vector<Particle> bare(static_cast<size_t>(nodes));
  for (size_t i = 0; i < bare.size(); ++i) {
    bare[i] = {glm::vec3(static_cast<float>(i % 100), 0, 0), glm::vec3(0, 0.5f, 0), 0.0f};
  }
  std::vector<glm::vec3> vertices(bare.size() * 4);
  const glm::vec3 gravity(0.0f, -0.001f, 0.0f);
  const glm::vec3 right(0.5f, 0, 0), up(0, 0.5f, 0);

  double packageSeconds = 0, bareSeconds = 0;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    const auto t0 = Clock::now();
    layer.Tick(dt);
    fx.UpdateMeshObj();
    const auto t1 = Clock::now();
    allocations += bench::Allocations() - before;
    for (size_t i = 0; i < bare.size(); ++i) {
      Particle& p = bare[i];
      const float speed = glm::length(p.velocity);
      const glm::vec3 next = p.velocity + (speed > 0 ? p.velocity / speed : glm::vec3(0)) * (-0.01f * dt);
      p.velocity = glm::dot(next, p.velocity) <= 0 ? glm::vec3(0) : next;
      p.velocity += gravity * dt;
      p.angle += 90.0f * dt;
      p.position += p.velocity * dt;
      const float c = std::cos(glm::radians(p.angle)), s = std::sin(glm::radians(p.angle));
      const glm::vec3 r = right * c + up * s, u = up * c - right * s;
      glm::vec3* v = &vertices[i * 4];
      v[0] = p.position - r + u;
      v[1] = p.position - r - u;
      v[2] = p.position + r - u;
      v[3] = p.position + r + u;
    }
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(vertices.data());
    packageSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double iterations = static_cast<double>(state.iterations());
  const double perNode = packageSeconds / iterations / nodes;
  if (nodes == 1000) gPerNodeAt1000 = perNode;
  state.counters["vs_bare"] = bareSeconds > 0 ? packageSeconds / bareSeconds : 0;
  state.counters["per_node_vs_1000"] = gPerNodeAt1000 > 0 ? perNode / gPerNodeAt1000 : 0;
  state.counters["allocs_per_frame"] = iterations > 0 ? static_cast<double>(allocations) / iterations : 0;
}
BENCHMARK(BM_QelvoFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
