/*
 * Places a reusable pool of box and capsule colliders around a position. Init sorts the scene's
 * collider records into grid cells; ProcessColliderInfo finds the cell of the position and, when
 * it has changed, walks that cell and its neighbours, takes a collider for each record from
 * TakeBox or TakeCapsule and lets Place write the record onto it. A collider may stand for a
 * different record after each pass, so nothing should rely on its identity. Init must come before
 * the first placement.
 */
#include "world/ScenesColliderManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace client {

ScenesColliderManager::ScenesColliderManager() {
  // Indexing creates an empty list for each cell; Init and Clear later empty the lists without
  // removing them.
  for (int i = 0; i < kColumns * kRows; ++i) _SplitInfoList[i];
  _IndexArray.fill(-1);
}

// Each axis rounds up: with cell length L, positions above 0 and up to L give 1, while -0.5 L
// gives 0. Positions beyond the grid are clamped into its edge cells.
int ScenesColliderManager::CellIndex(float posx, float posz) {
  auto axis = [](float v, int count) {
    const float c = std::ceil(v / static_cast<float>(COLLIDER_CAP_LENGTH));
    if (!(c > static_cast<float>(-count))) return -count;  // NaN lands on the edge too
    if (c > static_cast<float>(count)) return count;
    return static_cast<int>(c);
  };
  const int cx = axis(posx, COLLIDER_CAP_X_COUNT);
  const int cz = axis(posz, COLLIDER_CAP_Z_COUNT);
  // Adding the counts shifts both axes to start at 0. A column takes kRows consecutive indices,
  // which NineCells undoes by division and remainder.
  return (cx + COLLIDER_CAP_X_COUNT) * kRows + (cz + COLLIDER_CAP_Z_COUNT);
}

std::array<int, 9> ScenesColliderManager::NineCells(int centre) {
  const int column = centre / kRows;
  const int row = centre % kRows;
  // Column steps are +-kRows, row steps +-1: c, c+11, c-11, c+1, c-1, c-10, c+12, c-12, c+10.
  static constexpr std::array<std::pair<int, int>, 9> kSteps{
      {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
  std::array<int, 9> cells{};
  for (size_t i = 0; i < kSteps.size(); ++i) {
    const int c = column + kSteps[i].first;
    const int r = row + kSteps[i].second;
    // Row and column are checked separately because plain index arithmetic would wrap: with 11
    // rows, cell 10 ends column 0, and 10 + 1 = 11 would be the first cell of column 1. Neighbours
    // off the grid become -1.
    cells[i] = (c < 0 || c >= kColumns || r < 0 || r >= kRows) ? -1 : c * kRows + r;
  }
  return cells;
}

void ScenesColliderManager::Init(SceneConfig* cfg) {
  _IsValid = false;
  // A new scene always places, even when the host stands in the same cell as in the last one.
  _CurrentColliderIndex = -1;
  if (cfg == nullptr) return;
  _PrelaodedBoxColliders = cfg->_BoxColliders;
  _PrelaodedCapsuleColliders = cfg->_CapsuleColliders;
  engine::Transform& root = cfg->GetTransform();
  engine::Transform* colliders = root.Find("ColidersObjects");
  // Without the authored holder the colliders go under the scene root, so they leave with it.
  _ColiderRootTran = colliders != nullptr ? colliders : &root;
  // Placement needs all three flags and at least one authored collider of each kind; otherwise the
  // grid is not filled and Preload does nothing.
  _IsValid = cfg->_HasBoxColliders && cfg->_HasCapsuleColliders && cfg->_HasColliderInfos &&
             !cfg->_BoxColliders.empty() && !cfg->_CapsuleColliders.empty();
  if (!_IsValid) return;
  for (auto& [cell, list] : _SplitInfoList) list.clear();
  for (const ColliderInfo& info : cfg->_ColliderInfos) _SplitInfoList[CellIndex(info.Pos.x, info.Pos.z)].push_back(info);
}

void ScenesColliderManager::Preload(float posx, float posz) {
  if (_IsValid) ProcessColliderInfo(posx, posz);
}

// Draws from the scene's own boxes first, then from boxes made in earlier passes, then creates
// one. If the scene has 3 boxes and a pass needs 5, two are created and later passes reuse them.
// Without an engine the result can be null.
engine::BoxCollider* ScenesColliderManager::TakeBox() {
  if (_BoxIndex < _PrelaodedBoxColliders.size()) {
    if (engine::BoxCollider* box = _PrelaodedBoxColliders[_BoxIndex].Get()) {
      ++_BoxIndex;
      return box;
    }
  }
  while (_CacheBoxColiderIndex < _CacheBoxColliderList.size()) {
    // An own collider destroyed with an earlier scene is skipped, never handed out.
    if (engine::BoxCollider* box = _CacheBoxColliderList[_CacheBoxColiderIndex++].Get()) return box;
  }
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  auto& box = engine->CreateObject("BoxCollider", _ColiderRootTran.Get()).AddComponent<engine::BoxCollider>();
  _CacheBoxColliderList.emplace_back(&box);
  // The new box is being handed out now, so the index moves past it; otherwise the next call would
  // give it away again.
  _CacheBoxColiderIndex = _CacheBoxColliderList.size();
  return &box;
}

// Follows the order of TakeBox with its own indices and lists, so the two kinds do not use up each
// other's pool.
engine::CapsuleCollider* ScenesColliderManager::TakeCapsule() {
  if (_CapsuleIndex < _PrelaodedCapsuleColliders.size()) {
    if (engine::CapsuleCollider* capsule = _PrelaodedCapsuleColliders[_CapsuleIndex].Get()) {
      ++_CapsuleIndex;
      return capsule;
    }
  }
  while (_CacheCapsuleColliderIndex < _CacheCapsuleColliderList.size()) {
    if (engine::CapsuleCollider* c = _CacheCapsuleColliderList[_CacheCapsuleColliderIndex++].Get()) return c;
  }
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  auto& capsule =
      engine->CreateObject("CapsuleCollider", _ColiderRootTran.Get()).AddComponent<engine::CapsuleCollider>();
  _CacheCapsuleColliderList.emplace_back(&capsule);
  _CacheCapsuleColliderIndex = _CacheCapsuleColliderList.size();
  return &capsule;
}

// The parent is set first because position, rotation and scale are local to it, and SyncTransform
// comes last so that it sees the final values.
void ScenesColliderManager::Place(engine::Collider& collider, const ColliderInfo& info) const {
  engine::Transform& t = collider.GetTransform();
  if (engine::Transform* root = _ColiderRootTran.Get(); root != nullptr && t.Parent() != root) t.SetParent(root, false);
  t.SetLocalPosition(info.Pos);
  t.SetLocalEulerAngles(info.Rot);
  t.SetLocalScale(info.Scale);
  if (auto* box = dynamic_cast<engine::BoxCollider*>(&collider)) {
    box->SetCenter(info.Center);
    box->SetSize(info.Size);
  } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider)) {
    capsule->SetCenter(info.Center);
    capsule->SetRadius(info.Radius);
    capsule->SetHeight(info.Height);
  }
  // With a layer outside 0 to 31 the object keeps the one it has.
  if (info.Layer >= 0 && info.Layer <= 31) collider.GetSceneObject().SetLayer(info.Layer);
  collider.SyncTransform();
}

void ScenesColliderManager::ProcessColliderInfo(float posx, float posz) {
  // Rewinding the indices makes the whole pool available to the next pass.
  _BoxIndex = _CapsuleIndex = 0;
  _CacheBoxColiderIndex = _CacheCapsuleColliderIndex = 0;
  const int centre = CellIndex(posx, posz);
  _IndexArray = NineCells(centre);
  // Movement within one cell needs no new placement, which keeps frequent calls cheap.
  if (centre == _CurrentColliderIndex) return;
  _CurrentColliderIndex = centre;
  for (const int cell : _IndexArray) {
    if (cell < 0) continue;
    for (const ColliderInfo& info : _SplitInfoList[cell]) {
      engine::Collider* collider = nullptr;
      // Type 1 is a box; other values are all handled as capsules.
      if (info.ColiderType == 1) {
        collider = TakeBox();
      } else {
        collider = TakeCapsule();
      }
      if (collider != nullptr) Place(*collider, info);
    }
  }
}

// Drops handles and destroys no object. With the current cell back at -1, the next pass places
// again even in the same cell.
void ScenesColliderManager::Clear() {
  _IndexArray.fill(-1);
  _CurrentColliderIndex = -1;
  for (auto& [cell, list] : _SplitInfoList) list.clear();
  _CacheBoxColiderIndex = _CacheCapsuleColliderIndex = 0;
  _BoxIndex = _CapsuleIndex = 0;
  _PrelaodedBoxColliders.clear();
  _PrelaodedCapsuleColliders.clear();
  _ColiderRootTran.Reset();
  _CacheBoxColliderList.clear();
  _CacheCapsuleColliderList.clear();
}

}  // namespace client
