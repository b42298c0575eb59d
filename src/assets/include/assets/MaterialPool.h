// Run-time copies of materials for see-through buildings, per-entity material effects and effect
// progress bars: handed out as copies named "[RunTime]" + the source's name, taken back and reset
// to the blank "EmptyMat", with at most 40 blank copies kept for reuse.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "core/Singleton.h"
#include "engine/bundles/Material.h"

namespace client {

class MaterialPool : public Singleton<MaterialPool> {
 public:
  static constexpr const char* RUN_TIME_SYMBOL = "[RunTime]";
  static constexpr int MAX_MATERIALS = 40;

  // Loads "EmptyMat" from the packaged resources when it is not loaded yet.
  void Init();
  // A run-time copy of `originMat`, or null for null.
  std::shared_ptr<engine::Material> Get(const engine::Material* originMat);
  // Takes a run-time copy back; any material is accepted.
  void Recycle(std::shared_ptr<engine::Material> mat);
  // Destroys every waiting copy and sets both counters to 0.
  void Cleanup();
  void ShowDiagnostics() const {}

  std::int32_t TotalInstancesCreated() const { return _TotalInstancesCreated; }
  std::int32_t TotalInstancesDestroyed() const { return _TotalInstancesDestroyed; }
  int WaitingCount() const { return static_cast<int>(_PooledMaterials.size()); }
  const std::shared_ptr<engine::Material>& EmptyMat() const { return _EmptyMat; }

 private:
  std::deque<std::shared_ptr<engine::Material>> _PooledMaterials;
  std::shared_ptr<engine::Material> _EmptyMat;
  std::int32_t _TotalInstancesCreated = 0;
  std::int32_t _TotalInstancesDestroyed = 0;
};

}  // namespace client
