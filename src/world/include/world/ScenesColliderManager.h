// Keeps the scene's many small colliders only in the 3 x 3 cells of 50 m around the host: the
// scene lists every collider as a description, and a reusable pool of collider objects (the
// scene's pre-placed ones first, then the manager's own) is moved onto the descriptions of the
// nine cells whenever the host enters another centre cell.
#pragma once

#include <array>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "world/SceneConfig.h"

namespace client {

class ScenesColliderManager {
 public:
  static constexpr int COLLIDER_CAP_LENGTH = 50;
  static constexpr int COLLIDER_CAP_X_COUNT = 5;
  static constexpr int COLLIDER_CAP_Z_COUNT = 5;
  static constexpr int kColumns = COLLIDER_CAP_X_COUNT * 2 + 1;
  static constexpr int kRows = COLLIDER_CAP_Z_COUNT * 2 + 1;

  ScenesColliderManager();

  void Init(SceneConfig* cfg);
  void ProcessColliderInfo(float posx, float posz);
  void Clear();
  void Preload(float posx, float posz);
  void Preload(const glm::vec3& position) { Preload(position.x, position.z); }
  void OnDebugCmd(bool value) { _IsValid = value; }

  bool IsValid() const { return _IsValid; }
  void SetIsValid(bool valid) { _IsValid = valid; }

  // The cell index 0..120 of a position (ceil per axis, clamped to the grid).
  static int CellIndex(float posx, float posz);
  // The nine cells around a centre, centre first; -1 for a neighbour outside the grid.
  static std::array<int, 9> NineCells(int centre);

  int CurrentColliderIndex() const { return _CurrentColliderIndex; }
  const std::vector<engine::Handle<engine::BoxCollider>>& OwnBoxColliders() const { return _CacheBoxColliderList; }
  const std::vector<engine::Handle<engine::CapsuleCollider>>& OwnCapsuleColliders() const {
    return _CacheCapsuleColliderList;
  }

 private:
  engine::BoxCollider* TakeBox();
  engine::CapsuleCollider* TakeCapsule();
  void Place(engine::Collider& collider, const ColliderInfo& info) const;

  int _CurrentColliderIndex = -1;
  std::vector<engine::Handle<engine::BoxCollider>> _CacheBoxColliderList;
  std::vector<engine::Handle<engine::CapsuleCollider>> _CacheCapsuleColliderList;
  size_t _CacheBoxColiderIndex = 0;
  size_t _CacheCapsuleColliderIndex = 0;
  std::array<int, 9> _IndexArray{};
  size_t _BoxIndex = 0;
  size_t _CapsuleIndex = 0;
  std::map<int, std::vector<ColliderInfo>> _SplitInfoList;
  std::vector<engine::Handle<engine::BoxCollider>> _PrelaodedBoxColliders;
  std::vector<engine::Handle<engine::CapsuleCollider>> _PrelaodedCapsuleColliders;
  engine::Handle<engine::Transform> _ColiderRootTran;
  bool _IsValid = false;
};

}  // namespace client
