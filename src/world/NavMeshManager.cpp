/*
 * Answers walkability, height and path questions on navigation meshes through the native library.
 * Init loads the current map's mesh and query; questions that name another map load a temporary
 * pair that lives for that one answer. The public methods check that a mesh is ready and pass a
 * query handle to helpers that work the same on either pair. Vectors travel through scratch
 * arrays, so results must be copied out before the next question. Path searches set the area costs
 * on the query first.
 */
#include "world/NavMeshManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "core/CAreaCost.h"
#include "core/NiloDebuger.h"
#include "core/SCounters.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/ConfigValueParse.h"
#include "engine/Log.h"
#include "luadll/LuaDLL.h"
#include "world/MapFileName.h"
#include "world/WorldServices.h"

namespace client {

namespace {

void Copy3(const glm::vec3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

float DistanceXZSquared(const glm::vec3& a, const glm::vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return dx * dx + dz * dz;
}

std::string Trim(const std::string& text) { return std::string(ConfigValueParse::Trim(text)); }

// Names from the scripts and the game data stay under the maps folder.
bool CheckMapName(const std::string& name) {
  if (IsRelativeMapName(name)) return true;
  // The log facade drops warnings; lost or refused input still leaves a trace here.
  engine::Log::Warning("NavMeshManager: \"" + name + "\" is not a name under the maps folder");
  return false;
}

// The named map's file through the packed-file layer; nothing when it is missing or misnamed.
std::optional<std::vector<std::uint8_t>> ReadMapFile(const std::string& name) {
  if (!CheckMapName(name)) return std::nullopt;
  return Util::ReadFile(WorldServices::Current().ResPath() + "/Maps/" + name);
}

}  // namespace

// A mesh and its query loaded for one question about another map, counted and released on exit.
class NavMeshManager::TempNavMesh {
 public:
  explicit TempNavMesh(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    mesh_ = LuaDLL::NM_LoadNavMeshFromMemory(bytes, static_cast<std::int32_t>(bytes.size()));
    if (mesh_ == 0) return;
    SCounters::Instance().Increase(EnumCountType::LoadNavMeshFromMemory);
    query_ = LuaDLL::NM_CreateNavQuery(mesh_, MAX_NODES);
    if (query_ != 0) SCounters::Instance().Increase(EnumCountType::CreateNavQuery);
  }
  ~TempNavMesh() {
    // The query was created on the mesh, so it goes first.
    if (query_ != 0) {
      SCounters::Instance().Increase(EnumCountType::ClearNavQuery);
      LuaDLL::NM_ClearNavQuery(query_);
    }
    if (mesh_ != 0) {
      SCounters::Instance().Increase(EnumCountType::ClearNavMesh);
      LuaDLL::NM_ClearNavMesh(mesh_);
    }
  }
  // A copy would free the same handles twice.
  TempNavMesh(const TempNavMesh&) = delete;
  TempNavMesh& operator=(const TempNavMesh&) = delete;

  nilo::NavQueryHandle Query() const { return query_; }

 private:
  nilo::NavMeshHandle mesh_ = 0;
  nilo::NavQueryHandle query_ = 0;
};

// One static buffer serves all callers, so its contents last only until the next path search that
// uses it. It holds MAX_SMOOTH points of three floats each.
std::span<float> NavMeshManager::TempAllPoints() {
  static std::array<float, static_cast<std::size_t>(MAX_SMOOTH) * 3> points{};
  return points;
}

// ---- Loading and releasing ----

bool NavMeshManager::Init(const std::string& strNavMeshPath) {
  // Names are compared and stored trimmed, so stray blanks around a name do not cause a second
  // load.
  const std::string name = Trim(strNavMeshPath);
  if (_IsInited && name == _NavMeshName) return true;
  // Cleared before the read, so questions are refused if the new map cannot be loaded, instead of
  // being answered from the previous one.
  _IsInited = false;
  const auto bytes = ReadMapFile(name);
  if (!bytes) return false;
  // Must come before the name is stored, because it clears _NavMeshName as well as the old
  // handles.
  ReleaseHandles();
  if (bytes->empty()) return false;
  _NavMeshName = name;
  _NavMesh = LuaDLL::NM_LoadNavMeshFromMemory(*bytes, static_cast<std::int32_t>(bytes->size()));
  if (_NavMesh == 0) return false;
  SCounters::Instance().Increase(EnumCountType::LoadNavMeshFromMemory);
  _NavQuery = LuaDLL::NM_CreateNavQuery(_NavMesh, MAX_NODES);
  if (_NavQuery == 0) {
    // A mesh without its query is of no use; it goes at once rather than waiting for a pair.
    ReleaseHandles();
    return false;
  }
  SCounters::Instance().Increase(EnumCountType::CreateNavQuery);
  _IsInited = true;
  return true;
}

void NavMeshManager::Cleanup() { ReleaseHandles(); }

// Setting each handle to 0 after freeing it makes a repeated call harmless, and Init relies on
// that when it releases before loading. The counters rise only for handles really held, which
// keeps them in step with the loads.
void NavMeshManager::ReleaseHandles() {
  // Each handle goes on its own: a lone mesh is freed as surely as a pair.
  if (_NavQuery != 0) {
    SCounters::Instance().Increase(EnumCountType::ClearNavQuery);
    LuaDLL::NM_ClearNavQuery(_NavQuery);
    _NavQuery = 0;
  }
  if (_NavMesh != 0) {
    SCounters::Instance().Increase(EnumCountType::ClearNavMesh);
    LuaDLL::NM_ClearNavMesh(_NavMesh);
    _NavMesh = 0;
  }
  _IsInited = false;
  _NavMeshName.clear();
}

// A failed Init can leave a name behind, so the name alone does not prove that a mesh is ready.
bool NavMeshManager::IsLoadedName(const std::string& name) const {
  return _IsInited && !_NavMeshName.empty() && Trim(name) == _NavMeshName;
}

// ---- Area costs ----

NavMeshManager::AreaCosts NavMeshManager::ChooseAreaCosts(std::string_view navMeshName, const glm::vec3& startPos,
                                                          const glm::vec3& endPos) {
  const WorldServices& services = WorldServices::Current();
  // Costs are looked up by the bare file name: "town/a.bin" asks for "a". Without a lookup
  // function the defaults of CAreaCost apply.
  const std::string base = std::filesystem::path(std::string(navMeshName)).stem().string();
  // Both sides are squared to save a root. With MinDistance 20, a walk of 12 by 9 gives 225, below
  // 400, and all three surfaces get the grass cost; a walk of exactly 20 gets the separate costs.
  const CAreaCost cost = services.areaCost ? services.areaCost(base) : CAreaCost{};
  // Short walks do not prefer roads.
  if (DistanceXZSquared(startPos, endPos) < cost.MinDistance * cost.MinDistance) {
    return {cost.NavMeshGrassCost, cost.NavMeshGrassCost, cost.NavMeshGrassCost};
  }
  return {cost.NavMeshGroundCost, cost.NavMeshGrassCost, cost.NavMeshRoadCost};
}

// The costs stay on the query until they are set again, so this has to run before the search, with
// the same start and end.
void NavMeshManager::SetAreaCosts(nilo::NavQueryHandle navQuery, std::string_view navMeshName,
                                  const glm::vec3& startPos, const glm::vec3& endPos) {
  const AreaCosts costs = ChooseAreaCosts(navMeshName, startPos, endPos);
  LuaDLL::NM_SetAreaCost(navQuery, SAMPLE_POLYAREA_GROUND, costs.ground);
  LuaDLL::NM_SetAreaCost(navQuery, SAMPLE_POLYAREA_GRASS, costs.grass);
  LuaDLL::NM_SetAreaCost(navQuery, SAMPLE_POLYAREA_ROAD, costs.road);
}

// ---- Point questions ----

bool NavMeshManager::GetNearestValidPosition(const glm::vec3& pos, glm::vec3& nerestPt, float fSearchScale) {
  if (!_IsInited) return false;
  return GetNearestValidPosition(_NavQuery, pos, nerestPt, fSearchScale);
}

// The scale widens the search box along x and z only; the vertical reach stays the same, so a
// wider search does not start to pick up other floors. On failure nerestPt keeps its old value.
bool NavMeshManager::GetNearestValidPosition(nilo::NavQueryHandle navQuery, const glm::vec3& pos, glm::vec3& nerestPt,
                                             float fSearchScale) {
  Copy3(pos, _Float3_Pos);
  Copy3({_NavMeshCheckExt.x * fSearchScale, _NavMeshCheckExt.y, _NavMeshCheckExt.z * fSearchScale}, _Float3_Ext);
  if (!LuaDLL::NM_GetNearestValidPosition(navQuery, _Float3_Pos, _Float3_Ext, _Float3_Out)) return false;
  nerestPt = {_Float3_Out[0], _Float3_Out[1], _Float3_Out[2]};
  return true;
}

float NavMeshManager::GetPosHeight(const glm::vec3& pos) { return _IsInited ? GetPosHeight(_NavQuery, pos) : 0.0f; }

// A failed lookup gives 0, as does an unloaded mesh in the overload above, so 0 does not prove
// that ground was found there.
float NavMeshManager::GetPosHeight(nilo::NavQueryHandle navQuery, const glm::vec3& pos) {
  Copy3(pos, _Float3_Pos);
  float height = 0.0f;
  return LuaDLL::NM_GetPosHeight(navQuery, _Float3_Pos, 0.01f, 1024.0f, height) ? height : 0.0f;
}

bool NavMeshManager::IsValidPositionStrict(const glm::vec3& pos, bool adjustHeight, float fDistanceLimit) {
  if (!_IsInited) return false;
  return IsValidPositionStrict(_NavQuery, pos, adjustHeight, fDistanceLimit);
}

// pos is a copy, so the height adjustment does not reach the caller. Height matters for the search
// box but not for the final distance: with a limit of 0.6, a nearest point 0.3 and 0.4 away gives
// 0.25 against 0.36 and passes.
bool NavMeshManager::IsValidPositionStrict(nilo::NavQueryHandle navQuery, glm::vec3 pos, bool adjustHeight,
                                           float fDistanceLimit) {
  if (adjustHeight) pos.y = GetPosHeight(navQuery, pos);
  glm::vec3 nearest(0.0f);
  if (!GetNearestValidPosition(navQuery, pos, nearest, 1.0f)) return false;
  return DistanceXZSquared(pos, nearest) <= fDistanceLimit * fDistanceLimit;
}

// For a mesh that is not loaded this reads the file straight from disk under the given resource
// path, and not through Util::ReadFile as the other questions do.
bool NavMeshManager::IsValidPositionStrict(const std::string& strGameResPath, const std::string& strNavMeshPath,
                                           const glm::vec3& pos, bool adjustHeight, float fDistanceLimit) {
  if (IsLoadedName(strNavMeshPath)) return IsValidPositionStrict(_NavQuery, pos, adjustHeight, fDistanceLimit);
  const std::string name = Trim(strNavMeshPath);
  if (!CheckMapName(name)) return false;
  const std::filesystem::path path = std::filesystem::path(strGameResPath) / "Maps" / name;
  std::error_code error;
  // The error_code form reports a missing file through error instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    NiloDebuger::LogWarningFormat("raise Exception {1} when ReadAllBytes {0}", path.string(), error.message());
    return false;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxNavMeshFileBytes) {
    NiloDebuger::LogWarningFormat("raise Exception {1} when ReadAllBytes {0}", path.string(),
                                  "a file of " + std::to_string(size) + " bytes is larger than a navigation mesh");
    return false;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream file(path, std::ios::binary);
  // Also catches a file that could not be opened, or one that became shorter after its size was
  // taken.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    NiloDebuger::LogWarningFormat("raise Exception {1} when ReadAllBytes {0}", path.string(), "the read failed");
    return false;
  }
  // Has to stay a named local: the handles must live until the question below is answered.
  const TempNavMesh temp(bytes);
  return temp.Query() != 0 && IsValidPositionStrict(temp.Query(), pos, adjustHeight, fDistanceLimit);
}

// ---- Straight walks ----

bool NavMeshManager::IsConnected(const glm::vec3& startPos, const glm::vec3& endPos, float& t) {
  constexpr float kLimit = 0.6f, kStep = 0.5f;
  if (!IsValidPositionStrict(startPos, false, kLimit)) return false;
  // The direction has no height, so the samples keep the height of startPos; only the last test
  // uses that of endPos.
  const glm::vec3 d(endPos.x - startPos.x, 0.0f, endPos.z - startPos.z);
  const float m = std::sqrt(d.x * d.x + d.z * d.z);
  if (m < kStep) return IsValidPositionStrict(endPos, false, kLimit);
  t = 0.0f;
  for (float a = kStep; a < m; a += kStep) {
    // Records the previous sample before testing this one. On a walk of length 2 that fails at
    // 1.5, t is (1.5 - 0.5) / 2 = 0.5, the point at distance 1 that still passed.
    t = (a - kStep) / m;
    if (!IsValidPositionStrict(startPos + d * (a / m), false, kLimit)) return false;
  }
  return IsValidPositionStrict(endPos, false, kLimit);
}

bool NavMeshManager::IsConnected(const glm::vec3& startPos, const glm::vec3& endPos) {
  float t = 0.0f;
  return IsConnected(startPos, endPos, t);
}

// ---- Paths ----

glm::vec3 NavMeshManager::FixEndHeight(nilo::NavQueryHandle navQuery, glm::vec3 endPos) {
  if (std::fabs(endPos.y - CEngineUtil::InvalidHeight) < 1e-5f) endPos.y = GetPosHeight(navQuery, endPos);
  return endPos;
}

bool NavMeshManager::CanNavigateOn(nilo::NavQueryHandle navQuery, std::string_view costName,
                                   const glm::vec3& startPos, glm::vec3 endPos, const glm::vec3& polyPickExt,
                                   float stepSize, float slop) {
  // The height is settled first, because the search and the closing distance test both use this
  // end point.
  endPos = FixEndHeight(navQuery, endPos);
  // Every search sets its own costs, so no answer depends on the question asked before it.
  SetAreaCosts(navQuery, costName, startPos, endPos);
  Copy3(startPos, _Float3_Start);
  Copy3(endPos, _Float3_End);
  Copy3(polyPickExt, _Float3_Ext);
  // Goes in as the room in the buffer, in points, and comes back as the number of points written.
  std::int32_t count = MAX_SMOOTH;
  const std::span<float> points = TempAllPoints();
  if (!LuaDLL::NM_GetPathFindFollowPoints(navQuery, _Float3_Start, _Float3_End, _Float3_Ext, stepSize, slop, true,
                                          points, count)) {
    return false;
  }
  // A completely filled buffer may hold a path that was cut off, so it counts as no answer.
  if (count < 1 || count >= MAX_SMOOTH) return false;
  // With five points the last one starts at float 12 and takes 12, 13 and 14.
  const std::size_t last = static_cast<std::size_t>(count - 1) * 3;
  // A path may stop short of its goal; it counts as arriving when its last point lies within 1
  // unit of the end, measured without height.
  return DistanceXZSquared({points[last], points[last + 1], points[last + 2]}, endPos) <= 1.0f;
}

bool NavMeshManager::CanNavigateTo(const glm::vec3& startPos, const glm::vec3& endPos, const glm::vec3& polyPickExt,
                                   float stepSize, float slop) {
  if (!_IsInited) return false;
  return CanNavigateOn(_NavQuery, _NavMeshName, startPos, endPos, polyPickExt, stepSize, slop);
}

bool NavMeshManager::CanNavigateTo(const std::string& strNavMeshPath, const glm::vec3& startPos,
                                   const glm::vec3& endPos, const glm::vec3& polyPickExt, float stepSize, float slop) {
  // The loaded mesh answers directly, which saves reading and building the same mesh again.
  if (IsLoadedName(strNavMeshPath)) return CanNavigateTo(startPos, endPos, polyPickExt, stepSize, slop);
  const std::string name = Trim(strNavMeshPath);
  const auto bytes = ReadMapFile(name);
  if (!bytes) return false;
  const TempNavMesh temp(*bytes);
  return temp.Query() != 0 && CanNavigateOn(temp.Query(), name, startPos, endPos, polyPickExt, stepSize, slop);
}

// Unlike CanNavigateOn, this does not test whether the last point lies near the end, so true means
// that a path was found and not that it arrives. On failure pathPoints may already have been
// written, while outVertNum is left unchanged.
bool NavMeshManager::WayPointsOn(nilo::NavQueryHandle navQuery, std::string_view costName, const glm::vec3& startPos,
                                 glm::vec3 endPos, const glm::vec3& polyPickExt, float stepSize, float slop,
                                 std::span<float> pathPoints, std::int32_t& outVertNum) {
  endPos = FixEndHeight(navQuery, endPos);
  SetAreaCosts(navQuery, costName, startPos, endPos);
  Copy3(startPos, _Float3_Start);
  Copy3(endPos, _Float3_End);
  Copy3(polyPickExt, _Float3_Ext);
  // Room is counted in whole points: a span of 100 floats holds 33. The cap keeps the count within
  // MAX_SMOOTH however large the span is.
  std::int32_t count = static_cast<std::int32_t>(std::min<std::size_t>(pathPoints.size() / 3, MAX_SMOOTH));
  if (!LuaDLL::NM_GetPathFindFollowPoints(navQuery, _Float3_Start, _Float3_End, _Float3_Ext, stepSize, slop, true,
                                          pathPoints, count)) {
    return false;
  }
  if (count >= MAX_SMOOTH) return false;
  outVertNum = count;
  return true;
}

bool NavMeshManager::GetWayPointsAtCurrentMap(const glm::vec3& startPos, const glm::vec3& endPos,
                                              const glm::vec3& polyPickExt, float stepSize, float slop,
                                              std::span<float> pathPoints, std::int32_t& outVertNum) {
  outVertNum = 0;
  if (!_IsInited) return false;
  return WayPointsOn(_NavQuery, _NavMeshName, startPos, endPos, polyPickExt, stepSize, slop, pathPoints, outVertNum);
}

bool NavMeshManager::GetWayPoints(const std::string& strNavMeshPath, const glm::vec3& startPos,
                                  const glm::vec3& endPos, const glm::vec3& polyPickExt, float stepSize, float slop,
                                  std::span<float> pathPoints, std::int32_t& outVertNum) {
  if (IsLoadedName(strNavMeshPath)) {
    return GetWayPointsAtCurrentMap(startPos, endPos, polyPickExt, stepSize, slop, pathPoints, outVertNum);
  }
  const std::string name = Trim(strNavMeshPath);
  const auto bytes = ReadMapFile(name);
  if (!bytes) return false;
  const TempNavMesh temp(*bytes);
  // That map's own cost record weighs its ground, not the current map's.
  return temp.Query() != 0 &&
         WayPointsOn(temp.Query(), name, startPos, endPos, polyPickExt, stepSize, slop, pathPoints, outVertNum);
}

// Gives the length of the walk without returning its points. endPos is used with the height it
// has, so the caller passes a real one.
bool NavMeshManager::GetNavDistOfTwoPoint(float& fDistance, const glm::vec3& startPos, const glm::vec3& endPos,
                                          const glm::vec3& polyPickExt, float stepSize, float slop) {
  fDistance = 0.0f;
  if (!_IsInited) return false;
  SetAreaCosts(_NavQuery, _NavMeshName, startPos, endPos);
  Copy3(startPos, _Float3_Start);
  Copy3(endPos, _Float3_End);
  Copy3(polyPickExt, _Float3_Ext);
  return LuaDLL::NM_GetPathFindFollowDistance(_NavQuery, _Float3_Start, _Float3_End, _Float3_Ext, stepSize, slop,
                                              true, fDistance);
}

// Takes its search box from _NavMeshCheckExt, where the other path methods let the caller choose
// one.
bool NavMeshManager::RecalcPathFindFollow(const glm::vec3& startPos, const glm::vec3& endPos, float stepSize,
                                          float slop, std::span<float> smoothPath, std::span<float> smoothDistance,
                                          std::int32_t& vertNum) {
  if (!_IsInited) return false;
  SetAreaCosts(_NavQuery, _NavMeshName, startPos, endPos);
  Copy3(startPos, _Float3_Start);
  Copy3(endPos, _Float3_End);
  Copy3(_NavMeshCheckExt, _Float3_Ext);
  // Announces room for MAX_SMOOTH points, so the caller's spans must be sized for that many.
  // Coming back with the full number means failure, as in the other searches.
  vertNum = MAX_SMOOTH;
  return LuaDLL::NM_RecalcPathFindFollow(_NavQuery, _Float3_Start, _Float3_End, _Float3_Ext, stepSize, slop, true,
                                         smoothPath, smoothDistance, vertNum) &&
         vertNum < MAX_SMOOTH;
}

// ---- Debug geometry ----

bool NavMeshManager::GetNavMeshVertexIndexCount(std::int32_t& vcount, std::int32_t& icount, std::int32_t area) {
  vcount = icount = 0;
  return _NavMesh != 0 && LuaDLL::NM_NavMeshGetVertexIndexCount(_NavMesh, vcount, icount, area);
}

bool NavMeshManager::FillNavMeshVertexIndexBuffer(std::vector<glm::vec3>& vertices, std::int32_t vcount,
                                                  std::vector<std::int32_t>& indices, std::int32_t icount,
                                                  std::int32_t area) {
  // Negative counts are refused here, because the casts below would turn them into huge sizes.
  if (_NavMesh == 0 || vcount < 0 || icount < 0) return false;
  std::vector<float> floats(static_cast<std::size_t>(vcount) * 3);
  indices.assign(static_cast<std::size_t>(icount), 0);
  // On failure vertices keeps its old contents, but indices has already been resized and
  // overwritten.
  if (!LuaDLL::NM_NavMeshFillVertexIndexBuffer(_NavMesh, floats, vcount, indices, icount, area)) return false;
  vertices.resize(static_cast<std::size_t>(vcount));
  // The library fills a flat array of floats; vertex 2, for example, comes from floats 6, 7 and 8.
  for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {floats[i * 3], floats[i * 3 + 1], floats[i * 3 + 2]};
  return true;
}

}  // namespace client
