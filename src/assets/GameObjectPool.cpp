/*
 * Keeps released scene objects parked under an inactive "_Pool" child and hands the latest one out
 * again before cloning the template. Awake creates that holder and Regist sets the template and
 * the cap, so both come before normal use. Release does not touch an object's own active flag; the
 * holder is what hides it. A reused object is returned still under the holder, while a clone is
 * made with a null parent, so callers should set the parent themselves.
 */
#include "assets/GameObjectPool.h"

#include <algorithm>

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"

namespace client {

void GameObjectPool::RegisterType() {
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<GameObjectPool>("GameObjectPool");
    return true;
  }();
  (void)registered;
}

void GameObjectPool::Awake() {
  if (_Parent) {
    return;
  }
  engine::SceneObject& holder = GetEngine().CreateObject("_Pool", &GetTransform());
  holder.SetActive(false);
  _Parent = &holder.GetTransform();
}

void GameObjectPool::Regist(engine::SceneObject* templateObject, int maxCount) {
  if (templateObject == nullptr) {
    NiloDebuger::LogError("Can not Regist null to GameObjectPool");
  }
  _Template = templateObject;
  // A lower cap does not trim objects already waiting. With five waiting and a cap of 3, releases
  // are destroyed until Get brings the stack below three.
  _MaxCacheCount = maxCount;
}

void GameObjectPool::DropDeadEntries() {
  // Objects destroyed while waiting (a scene change, a script) simply leave the stack.
  _Stack.erase(std::remove_if(_Stack.begin(), _Stack.end(), [](const auto& handle) { return !handle; }),
               _Stack.end());
}

// Being const, this skips dead handles without removing them, so the result can be smaller than
// the stack.
int GameObjectPool::WaitingCount() const {
  return static_cast<int>(std::count_if(_Stack.begin(), _Stack.end(), [](const auto& handle) { return static_cast<bool>(handle); }));
}

engine::SceneObject* GameObjectPool::Get() {
  DropDeadEntries();
  // The purge above leaves only live handles, so the top entry needs no null check.
  if (!_Stack.empty()) {
    engine::SceneObject* const object = _Stack.back().Get();
    _Stack.pop_back();
    return object;
  }
  engine::SceneObject* const templateObject = _Template.Get();
  if (templateObject == nullptr) {
    return nullptr;
  }
  engine::SceneObject& instance = GetEngine().Clone(*templateObject, nullptr, false);
  // A clone of an inactive template is switched on here; reused objects skip this step.
  if (!instance.ActiveSelf()) {
    instance.SetActive(true);
  }
  return &instance;
}

void GameObjectPool::Release(engine::SceneObject* element) {
  if (element == nullptr) {
    return;
  }
  DropDeadEntries();
  // The duplicate check comes first: a second release of a waiting object must neither destroy
  // it (the pool still holds it) nor queue it twice.
  const engine::Handle<engine::SceneObject> handle(element);
  if (std::find(_Stack.begin(), _Stack.end(), handle) != _Stack.end()) {
    NiloDebuger::LogWarningFormat("Can not release one element two times: {0}", element->Name());
    return;
  }
  if (static_cast<int>(_Stack.size()) >= _MaxCacheCount) {
    engine::Object::Destroy(element);
    return;
  }
  element->GetTransform().SetParent(_Parent.Get(), true);
  _Stack.push_back(handle);
}

}  // namespace client
