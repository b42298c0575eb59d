// Path questions through the navigation service against the same native calls made directly here
// (same extents, costs, step and slop, same start and end, checked to give the same points), on a
// 1 km map with scattered rocks. Reported as "vs_direct", the ratio of the two in the same run,
// and the service's queries per second; the straight-walk test per metre walked against a bare
// loop of the same nearest-point questions.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "NavMeshBuilder.h"
#include "luadll/LuaDLL.h"
#include "nilo/Nilo.h"
#include "support/FrameHarness.h"
#include "world/CHostPathFindingInfo.h"
#include "world/NavMeshManager.h"
#include "world/WorldServices.h"

namespace {

// The thread's own processor time: other work on a shared machine does not count into either side.
double Now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs both sides, in turn first, adding each one's time.
template <class A, class B>
void Timed(std::size_t turn, A&& a, double& aSeconds, B&& b, double& bSeconds) {
  const auto run = [](auto&& f, double& seconds) {
    const double t0 = Now();
    f();
    seconds += Now() - t0;
  };
  if (turn % 2 == 0) {
    run(a, aSeconds);
    run(b, bSeconds);
  } else {
    run(b, bSeconds);
    run(a, aSeconds);
  }
}
using client::NavMeshManager;

constexpr float kStep = 0.5f, kSlop = 0.1f;
const float kPick[3] = {1, 512, 1};

// A 1 km square of grass with a road across it and 60 rocks placed from a fixed seed.
std::string BenchMapDescription() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> at(-450.0f, 450.0f);
  std::string rocks;
  for (int i = 0; i < 60; ++i) {
    const float x = at(random), z = at(random);
    if (!rocks.empty()) rocks += ",";
    rocks += "{\"min\": [" + std::to_string(x - 8) + ", 0, " + std::to_string(z - 8) + "], \"max\": [" +
             std::to_string(x + 8) + ", 6, " + std::to_string(z + 8) + "]}";
  }
  return R"({"cellSize": 1.0, "cellHeight": 0.2,
    "ground": [ { "min": [-500, -500], "max": [500, 500] } ],
    "obstacles": [)" + rocks + R"(],
    "areas": [ { "kind": "grass", "min": [-500, -500], "max": [500, 500] },
               { "kind": "road", "min": [-500, -3], "max": [500, 3] } ] })";
}

// The map loaded once into the service, its file kept for the direct calls.
struct World {
  support::FrameHarness harness;
  std::filesystem::path res;
  nilo::NavMeshHandle mesh = 0;
  nilo::NavQueryHandle query = 0;
  bool ok = false;

  World() {
    res = harness.RunDir() / "res";
    std::filesystem::create_directories(res / "Maps");
    for (const char* d : {"doc", "upd", "tmp"}) std::filesystem::create_directories(harness.RunDir() / d);
    nilo::NILO_Init(res.string(), (harness.RunDir() / "doc").string(), (harness.RunDir() / "upd").string(),
                    (harness.RunDir() / "tmp").string());
    navbuild::NavMeshBuildResult built;
    std::string error;
    if (!navbuild::BuildNavMesh(BenchMapDescription(), built, error)) {
      std::fprintf(stderr, "bench map: %s\n", error.c_str());
      return;
    }
    std::ofstream(res / "Maps" / "Bench.navmesh", std::ios::binary)
        .write(reinterpret_cast<const char*>(built.file.data()), static_cast<std::streamsize>(built.file.size()));
    client::WorldServices::Current().resPath = [this] { return res.string(); };
    mesh = LuaDLL::NM_LoadNavMeshFromMemory(built.file, static_cast<std::int32_t>(built.file.size()));
    query = LuaDLL::NM_CreateNavQuery(mesh, NavMeshManager::MAX_NODES);
    ok = NavMeshManager::Instance().Init("Bench.navmesh") && query != 0;
  }
  ~World() {
    NavMeshManager::Instance().Cleanup();
    LuaDLL::NM_ClearNavQuery(query);
    LuaDLL::NM_ClearNavMesh(mesh);
    nilo::NILO_Release();
  }

  // The service's costs for a walk between the points, set on the direct query.
  void SetCosts(const glm::vec3& start, const glm::vec3& end) const {
    const auto costs = NavMeshManager::ChooseAreaCosts("Bench.navmesh", start, end);
    LuaDLL::NM_SetAreaCost(query, client::SAMPLE_POLYAREA_GROUND, costs.ground);
    LuaDLL::NM_SetAreaCost(query, client::SAMPLE_POLYAREA_GRASS, costs.grass);
    LuaDLL::NM_SetAreaCost(query, client::SAMPLE_POLYAREA_ROAD, costs.road);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// Start and end pairs of one length, from a fixed seed, both on the map.
std::vector<std::pair<glm::vec3, glm::vec3>> Pairs(float length, int count) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), centre(-250.0f, 250.0f);
  std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
  for (int i = 0; i < count; ++i) {
    const float a = angle(random);
    const glm::vec3 mid(length < 600 ? centre(random) : 0.0f, 0, length < 600 ? centre(random) : 0.0f);
    const glm::vec3 half(std::cos(a) * length * 0.5f, 0, std::sin(a) * length * 0.5f);
    pairs.emplace_back(mid - half, mid + half);
  }
  return pairs;
}

bool SameFloats(std::span<const float> a, std::span<const float> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// One move order of the host: its path with distances and the scripts' point list of the same walk.
void BM_HostPathAgainstDirectCalls(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok) return state.SkipWithError("the bench map did not load");
  const auto pairs = Pairs(100.0f, 16);
  client::CHostPathFindingInfo& host = client::CHostPathFindingInfo::Instance();
  std::vector<float> points(NavMeshManager::MAX_SMOOTH * 3), distances(NavMeshManager::MAX_SMOOTH),
      listed(NavMeshManager::MAX_SMOOTH * 3);
  double serviceSeconds = 0, directSeconds = 0;
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& pair = pairs[k++ % pairs.size()];
    const auto& start = pair.first;
    const auto& end = pair.second;
    const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    bool viaHost = false, viaList = false, direct = false, directList = false;
    std::int32_t serviceCount = 0, n = 0, m = 0;
    Timed(
        k,
        [&] {
          host.Clear();
          viaHost = host.RecalcPathFindFollow(start, end, kSlop);
          viaList = NavMeshManager::Instance().GetWayPointsAtCurrentMap(start, end, {1, 512, 1}, kStep, kSlop,
                                                                       NavMeshManager::TempAllPoints(), serviceCount);
        },
        serviceSeconds,
        [&] {
          world.SetCosts(start, end);
          n = NavMeshManager::MAX_SMOOTH;
          direct = LuaDLL::NM_RecalcPathFindFollow(world.query, s, e, kPick, kStep, kSlop, true, points, distances, n);
          world.SetCosts(start, end);
          m = NavMeshManager::MAX_SMOOTH;
          directList = LuaDLL::NM_GetPathFindFollowPoints(world.query, s, e, kPick, kStep, kSlop, true, listed, m);
        },
        directSeconds);
    if (viaHost != direct || viaList != directList || host.VertCount() != n || serviceCount != m ||
        !SameFloats(std::span<const float>(NavMeshManager::TempAllPoints()).first(static_cast<std::size_t>(m) * 3),
                    std::span<const float>(listed).first(static_cast<std::size_t>(m) * 3))) {
      return state.SkipWithError("the service and the direct calls gave different paths");
    }
    for (std::int32_t i = 0; i < n; ++i) {
      if (host.PathPoint(i) != glm::vec3(points[i * 3], points[i * 3 + 1], points[i * 3 + 2])) {
        return state.SkipWithError("the host path differs from the direct one");
      }
    }
  }
  state.counters["vs_direct"] = directSeconds > 0 ? serviceSeconds / directSeconds : 0;
}
BENCHMARK(BM_HostPathAgainstDirectCalls)->Unit(benchmark::kMicrosecond);

// The scripts' path question for walks of 100 m, 500 m and 1 km.
void BM_PathQueriesByLength(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok) return state.SkipWithError("the bench map did not load");
  const auto pairs = Pairs(static_cast<float>(state.range(0)), 16);
  std::vector<float> listed(NavMeshManager::MAX_SMOOTH * 3);
  double serviceSeconds = 0, directSeconds = 0;
  std::size_t k = 0, found = 0;
  for (auto _ : state) {
    const auto& pair = pairs[k++ % pairs.size()];
    const auto& start = pair.first;
    const auto& end = pair.second;
    const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    std::int32_t count = 0, m = 0;
    bool ok = false, direct = false;
    Timed(
        k,
        [&] {
          ok = NavMeshManager::Instance().GetWayPointsAtCurrentMap(start, end, {1, 512, 1}, kStep, kSlop,
                                                                   NavMeshManager::TempAllPoints(), count);
        },
        serviceSeconds,
        [&] {
          world.SetCosts(start, end);
          m = NavMeshManager::MAX_SMOOTH;
          direct = LuaDLL::NM_GetPathFindFollowPoints(world.query, s, e, kPick, kStep, kSlop, true, listed, m);
        },
        directSeconds);
    if (ok != direct || (ok && count != m)) return state.SkipWithError("the service and the direct call differ");
    found += ok ? 1 : 0;
  }
  state.counters["vs_direct"] = directSeconds > 0 ? serviceSeconds / directSeconds : 0;
  state.counters["queries_per_s"] = serviceSeconds > 0 ? static_cast<double>(state.iterations()) / serviceSeconds : 0;
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PathQueriesByLength)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Nearest valid points, and the straight-walk test per metre walked, against the bare native
// nearest-point questions at the same points.
void BM_PointQuestions(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok) return state.SkipWithError("the bench map did not load");
  const auto pairs = Pairs(20.0f, 64);
  NavMeshManager& nav = NavMeshManager::Instance();
  double nearestSeconds = 0, bareNearestSeconds = 0, walkSeconds = 0, bareWalkSeconds = 0, metres = 0;
  std::size_t k = 0;
  const float ext[3] = {1, 512, 1};
  for (auto _ : state) {
    const auto& pair = pairs[k++ % pairs.size()];
    const auto& start = pair.first;
    const auto& end = pair.second;
    glm::vec3 nearest(0.0f);
    float out[3];
    const float p[3] = {start.x, start.y, start.z};
    Timed(
        k, [&] { benchmark::DoNotOptimize(nav.GetNearestValidPosition(start, nearest, 1.0f)); }, nearestSeconds,
        [&] { benchmark::DoNotOptimize(LuaDLL::NM_GetNearestValidPosition(world.query, p, ext, out)); },
        bareNearestSeconds);
    // The same points the walk tests: the start, each 0.5 m step and the end.
    const glm::vec3 d(end.x - start.x, 0, end.z - start.z);
    const float m = std::sqrt(d.x * d.x + d.z * d.z);
    Timed(
        k,
        [&] {
          float t = 0;
          benchmark::DoNotOptimize(nav.IsConnected(start, end, t));
        },
        walkSeconds,
        [&] {
          bool all = LuaDLL::NM_GetNearestValidPosition(world.query, p, ext, out);
          for (float a = 0.5f; all && a < m; a += 0.5f) {
            const glm::vec3 q = start + d * (a / m);
            const float qa[3] = {q.x, q.y, q.z};
            all = LuaDLL::NM_GetNearestValidPosition(world.query, qa, ext, out);
          }
          const float ea[3] = {end.x, end.y, end.z};
          if (all) benchmark::DoNotOptimize(LuaDLL::NM_GetNearestValidPosition(world.query, ea, ext, out));
        },
        bareWalkSeconds);
    metres += m;
  }
  state.counters["nearest_vs_direct"] = bareNearestSeconds > 0 ? nearestSeconds / bareNearestSeconds : 0;
  state.counters["walk_vs_direct"] = bareWalkSeconds > 0 ? walkSeconds / bareWalkSeconds : 0;
  state.counters["walk_us_per_m"] = metres > 0 ? walkSeconds * 1e6 / metres : 0;
}
BENCHMARK(BM_PointQuestions)->Unit(benchmark::kMicrosecond);

}  // namespace
