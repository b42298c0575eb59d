// The per-frame registry of one kind of entity component (the entity components, the entity
// effect components): one process-wide list, ticked once a frame. It holds handles, so a
// component its object took down with it reads as gone and is never ticked again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Handle.h"

namespace client {

template <class T>
class CLogicObjectMan {
 public:
  static CLogicObjectMan& Instance() {
    static CLogicObjectMan* instance = new CLogicObjectMan();  // never dropped: components outlive quit order
    return *instance;
  }

  // Appends unless already listed.
  void Add(T* obj) {
    if (obj == nullptr || Contains(obj)) return;
    _ActiveObjectBehaviours.emplace_back(obj);
  }

  // Removing during a pass leaves a hole that the pass skips and closes afterwards, so the
  // positions the pass walks stay where they were.
  void Remove(T* obj) {
    if (obj == nullptr) return;
    for (auto& handle : _ActiveObjectBehaviours) {
      if (handle.Get() == obj) {
        handle = nullptr;
        _HasHoles = true;
        break;
      }
    }
    if (!_Ticking) Compact();
  }

  bool Contains(const T* obj) const {
    return std::any_of(_ActiveObjectBehaviours.begin(), _ActiveObjectBehaviours.end(),
                       [obj](const engine::Handle<T>& h) { return h.Get() == obj; });
  }

  // Listed and still alive.
  std::size_t Count() const {
    return static_cast<std::size_t>(std::count_if(_ActiveObjectBehaviours.begin(), _ActiveObjectBehaviours.end(),
                                                  [](const engine::Handle<T>& h) { return h.Get() != nullptr; }));
  }

  // Visits what was listed when the pass began: later additions wait for the next frame.
  void Tick(float dt) {
    if (_Ticking) return;  // a tick from inside a tick would walk the list twice
    _Ticking = true;
    const std::size_t count = _ActiveObjectBehaviours.size();
    for (std::size_t i = 0; i < count && i < _ActiveObjectBehaviours.size(); ++i) {
      if (T* obj = _ActiveObjectBehaviours[i].Get()) {
        obj->Tick(dt);
      } else {
        _HasHoles = true;
      }
    }
    _Ticking = false;
    Compact();
  }

  void Cleanup() {
    if (_Ticking) {
      for (auto& handle : _ActiveObjectBehaviours) handle = nullptr;
      _HasHoles = true;
      return;
    }
    _ActiveObjectBehaviours.clear();
    _HasHoles = false;
  }

 private:
  CLogicObjectMan() = default;

  void Compact() {
    if (!_HasHoles) return;
    std::erase_if(_ActiveObjectBehaviours, [](const engine::Handle<T>& h) { return h.Get() == nullptr; });
    _HasHoles = false;
  }

  std::vector<engine::Handle<T>> _ActiveObjectBehaviours;
  bool _Ticking = false;
  bool _HasHoles = false;
};

}  // namespace client
