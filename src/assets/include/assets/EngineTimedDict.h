// A keyed cache whose entries stay while they are used: each Get restarts the entry's life, and
// an entry left alone for its life time is handed to the delete hook.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/ITimedPool.h"
#include "assets/TimedPoolData.h"

namespace client {

template <class T>
class EngineTimedDict : public ITimedPool {
 public:
  using Callback = std::function<void(T&)>;

  EngineTimedDict(float lifeTime, Callback onPool, Callback onDelete)
      : _LifeTime(lifeTime), _OnPool(std::move(onPool)), _OnDelete(std::move(onDelete)) {}
  ~EngineTimedDict() override { Clear(); }

  T Get(const std::string& key) {
    if (!_IsValid) {
      return T{};
    }
    const auto it = _Dict.find(key);
    if (it == _Dict.end()) {
      return T{};
    }
    if (IsNoneElement(it->second.Obj)) {
      _Dict.erase(it);
      return T{};
    }
    it->second.LifeTime = _LifeTime;
    return it->second.Obj;
  }

  void Pool(const std::string& key, T element) {
    if (IsNoneElement(element) || !_IsValid) {
      return;
    }
    const auto it = _Dict.find(key);
    if (it != _Dict.end() && !IsNoneElement(it->second.Obj)) {
      // The key is taken: the new element is not kept, so it goes to the delete hook rather than
      // being lost (unless it is the very object already kept).
      if (!(it->second.Obj == element) && _OnDelete) {
        _OnDelete(element);
      }
      return;
    }
    if (_OnPool) {
      _OnPool(element);
    }
    _Dict[key] = TimedPoolData<T>{std::move(element), _LifeTime};
  }

  void Tick(float deltaTime) override {
    // Expired entries leave the dictionary before their hook runs, so a hook may pool again
    // (even under the same key) safely.
    std::vector<std::string>& expired = ToDelete();
    const std::size_t first = expired.size();  // a hook may tick another dictionary meanwhile
    for (auto& [key, data] : _Dict) {
      data.LifeTime -= deltaTime;
      if (data.LifeTime <= 0.0f) {
        expired.push_back(key);
      }
    }
    std::vector<T> released;
    for (std::size_t i = first; i < expired.size(); ++i) {
      const auto it = _Dict.find(expired[i]);
      released.push_back(std::move(it->second.Obj));
      _Dict.erase(it);
    }
    expired.resize(first);
    for (T& element : released) {
      if (_OnDelete && !IsNoneElement(element)) {
        _OnDelete(element);
      }
    }
  }

  void Clear() override {
    std::unordered_map<std::string, TimedPoolData<T>> entries;
    entries.swap(_Dict);
    for (auto& [key, data] : entries) {
      if (_OnDelete && !IsNoneElement(data.Obj)) {
        _OnDelete(data.Obj);
      }
    }
  }

  void SetValid(bool isValid) override { _IsValid = isValid; }
  bool IsValid() const override { return _IsValid; }
  int Count() const { return static_cast<int>(_Dict.size()); }

 private:
  // Shared by every timed dictionary: the keys that expire during one tick (main thread only).
  static std::vector<std::string>& ToDelete() {
    static std::vector<std::string> keys;
    return keys;
  }

  std::unordered_map<std::string, TimedPoolData<T>> _Dict;
  const float _LifeTime;
  const Callback _OnPool;
  const Callback _OnDelete;
  bool _IsValid = false;
};

}  // namespace client
