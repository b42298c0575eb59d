// A bounded pool of objects that wait for reuse at most a life time: the oldest waiting object is
// reused first, objects that waited too long are handed to the delete hook, and a full pool hands
// a returned object straight to it.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "assets/ITimedPool.h"
#include "assets/TimedPoolData.h"

namespace client {

template <class T>
class EngineTimedPool : public ITimedPool {
 public:
  using Callback = std::function<void(T&)>;

  EngineTimedPool(int maxCount, float lifeTime, Callback onPool, Callback onDelete)
      : _LifeTime(lifeTime), _MaxCount(maxCount), _OnPool(std::move(onPool)), _OnDelete(std::move(onDelete)) {}
  ~EngineTimedPool() override { Clear(); }

  void Pool(T element) {
    if (IsNoneElement(element) || !_IsValid) {
      return;
    }
    if (static_cast<int>(_list.size()) < _MaxCount) {
      if (_OnPool) {
        _OnPool(element);
      }
      _list.push_back(TimedPoolData<T>{std::move(element), _LifeTime});
    } else if (_OnDelete) {
      _OnDelete(element);
    }
  }

  T Get() {
    if (!_IsValid) {
      return T{};
    }
    while (!_list.empty()) {
      T element = std::move(_list.front().Obj);
      _list.pop_front();
      if (!IsNoneElement(element)) {
        return element;
      }
    }
    return T{};
  }

  void Tick(float deltaTime) override {
    // Expired objects leave the list before their hook runs, so a hook may pool again safely.
    std::vector<T> expired;
    for (auto it = _list.begin(); it != _list.end();) {
      it->LifeTime -= deltaTime;
      if (it->LifeTime < 0.0f) {
        expired.push_back(std::move(it->Obj));
        it = _list.erase(it);
      } else {
        ++it;
      }
    }
    for (T& element : expired) {
      if (_OnDelete && !IsNoneElement(element)) {
        _OnDelete(element);
      }
    }
  }

  void Clear() override {
    std::deque<TimedPoolData<T>> waiting;
    waiting.swap(_list);
    for (TimedPoolData<T>& data : waiting) {
      if (_OnDelete && !IsNoneElement(data.Obj)) {
        _OnDelete(data.Obj);
      }
    }
  }

  void SetValid(bool isValid) override { _IsValid = isValid; }
  bool IsValid() const override { return _IsValid; }
  int MaxCount() const { return _MaxCount; }
  int Count() const { return static_cast<int>(_list.size()); }

 private:
  std::deque<TimedPoolData<T>> _list;
  const float _LifeTime;
  const int _MaxCount;
  const Callback _OnPool;
  const Callback _OnDelete;
  bool _IsValid = false;
};

}  // namespace client
