// The navigation service of the current map: its mesh loaded into the native navigation library
// with one path query on it, answering where the walkable ground is, how high it lies, whether a
// straight walk stays on it, and the smoothed paths the movement code and the scripts follow. The
// same questions can be asked of another map, whose mesh is loaded for that one call. Main thread
// only: the scratch points and the shared point buffer are reused by every call.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "nilo/NavMesh.h"

namespace client {

// The ground kinds of the mesh's polygons, as the native mesh stores them.
enum SamplePolyAreas : std::int32_t {
  SAMPLE_POLYAREA_GROUND = 0,
  SAMPLE_POLYAREA_WATER = 1,
  SAMPLE_POLYAREA_ROAD = 2,
  SAMPLE_POLYAREA_DOOR = 3,
  SAMPLE_POLYAREA_GRASS = 4,
  SAMPLE_POLYAREA_JUMP = 5,
};

class NavMeshManager : public Singleton<NavMeshManager> {
 public:
  static constexpr std::int32_t MAX_SMOOTH = 4096;
  static constexpr std::int32_t MAX_NODES = 8192;
  // The largest mesh file the named-map checks read from disk.
  static constexpr std::uintmax_t kMaxNavMeshFileBytes = 64u << 20;

  // The shared output buffer of the path checks and of the scripts' point lists.
  static std::span<float> TempAllPoints();
  // The half-extents of the box in which the polygon under a point is looked for.
  static constexpr glm::vec3 _NavMeshCheckExt{1.0f, 512.0f, 1.0f};

  // Loads <ResPath>/Maps/<name>; a repeated name (blanks around it ignored) keeps the loaded mesh.
  bool Init(const std::string& strNavMeshPath);
  // Frees whatever mesh and query are held.
  void Cleanup();
  bool IsInited() const { return _IsInited; }
  const std::string& NavMeshName() const { return _NavMeshName; }

  bool GetNearestValidPosition(const glm::vec3& pos, glm::vec3& nerestPt, float fSearchScale);
  float GetPosHeight(const glm::vec3& pos);
  bool IsValidPositionStrict(const glm::vec3& pos, bool adjustHeight, float fDistanceLimit);
  // The offline checks' form: <strGameResPath>/Maps/<name> read from disk unless it is the loaded map.
  bool IsValidPositionStrict(const std::string& strGameResPath, const std::string& strNavMeshPath,
                             const glm::vec3& pos, bool adjustHeight, float fDistanceLimit);
  // The same answers on a given query, without the ready test.
  float GetPosHeight(nilo::NavQueryHandle navQuery, const glm::vec3& pos);
  bool GetNearestValidPosition(nilo::NavQueryHandle navQuery, const glm::vec3& pos, glm::vec3& nerestPt,
                               float fSearchScale);
  bool IsValidPositionStrict(nilo::NavQueryHandle navQuery, glm::vec3 pos, bool adjustHeight, float fDistanceLimit);

  // A straight walk in 0.5 m steps stays on the mesh; on failure t is the fraction found walkable
  // (left as it was when the start itself is off the mesh).
  bool IsConnected(const glm::vec3& startPos, const glm::vec3& endPos, float& t);
  bool IsConnected(const glm::vec3& startPos, const glm::vec3& endPos);

  // A path leads to within 1 m (horizontally) of the end.
  bool CanNavigateTo(const glm::vec3& startPos, const glm::vec3& endPos, const glm::vec3& polyPickExt,
                     float stepSize, float slop);
  bool CanNavigateTo(const std::string& strNavMeshPath, const glm::vec3& startPos, const glm::vec3& endPos,
                     const glm::vec3& polyPickExt, float stepSize, float slop);
  // The path's points, 3 floats each, into pathPoints (its length / 3 is the capacity).
  bool GetWayPointsAtCurrentMap(const glm::vec3& startPos, const glm::vec3& endPos, const glm::vec3& polyPickExt,
                                float stepSize, float slop, std::span<float> pathPoints, std::int32_t& outVertNum);
  bool GetWayPoints(const std::string& strNavMeshPath, const glm::vec3& startPos, const glm::vec3& endPos,
                    const glm::vec3& polyPickExt, float stepSize, float slop, std::span<float> pathPoints,
                    std::int32_t& outVertNum);
  bool GetNavDistOfTwoPoint(float& fDistance, const glm::vec3& startPos, const glm::vec3& endPos,
                            const glm::vec3& polyPickExt, float stepSize, float slop);
  // The host's path: points and the path length up to each one; vertNum is the points written.
  bool RecalcPathFindFollow(const glm::vec3& startPos, const glm::vec3& endPos, float stepSize, float slop,
                            std::span<float> smoothPath, std::span<float> smoothDistance, std::int32_t& vertNum);

  // The debug display's triangles of one ground kind.
  bool GetNavMeshVertexIndexCount(std::int32_t& vcount, std::int32_t& icount, std::int32_t area);
  bool FillNavMeshVertexIndexBuffer(std::vector<glm::vec3>& vertices, std::int32_t vcount,
                                    std::vector<std::int32_t>& indices, std::int32_t icount, std::int32_t area);

  // The ground-kind costs a path search between the two points uses on the named map.
  struct AreaCosts {
    float ground, grass, road;
  };
  static AreaCosts ChooseAreaCosts(std::string_view navMeshName, const glm::vec3& startPos, const glm::vec3& endPos);

 private:
  class TempNavMesh;

  void ReleaseHandles();
  void SetAreaCosts(nilo::NavQueryHandle navQuery, std::string_view navMeshName, const glm::vec3& startPos,
                    const glm::vec3& endPos);
  // An end at the invalid height takes the mesh height under it.
  glm::vec3 FixEndHeight(nilo::NavQueryHandle navQuery, glm::vec3 endPos);
  bool CanNavigateOn(nilo::NavQueryHandle navQuery, std::string_view costName, const glm::vec3& startPos,
                     glm::vec3 endPos, const glm::vec3& polyPickExt, float stepSize, float slop);
  bool WayPointsOn(nilo::NavQueryHandle navQuery, std::string_view costName, const glm::vec3& startPos,
                   glm::vec3 endPos, const glm::vec3& polyPickExt, float stepSize, float slop,
                   std::span<float> pathPoints, std::int32_t& outVertNum);
  bool IsLoadedName(const std::string& name) const;

  nilo::NavMeshHandle _NavMesh = 0;
  nilo::NavQueryHandle _NavQuery = 0;
  bool _IsInited = false;
  std::string _NavMeshName;
  // Scratch points handed to the native calls, so no question allocates.
  float _Float3_Pos[3]{}, _Float3_Ext[3]{}, _Float3_Out[3]{}, _Float3_Start[3]{}, _Float3_End[3]{};
};

}  // namespace client
