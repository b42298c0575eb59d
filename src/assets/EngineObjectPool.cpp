/*
 * Hands out scene objects cloned from one template, preferring the object released last over a new
 * clone. Released objects wait on a stack of handles, and Release neither deactivates nor
 * reparents them, so a reused object comes back in the state its user left it.
 */
#include "assets/EngineObjectPool.h"

#include <algorithm>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"

namespace client {

engine::SceneObject* EngineObjectPool::Get() {
  // Handles whose object has gone are popped and dropped here; a clone is made only once the stack
  // is empty.
  while (!_Stack.empty()) {
    engine::SceneObject* const object = _Stack.back().Get();
    _Stack.pop_back();
    if (object != nullptr) {
      return object;
    }
  }
  engine::SceneObject* const templateObject = _Template.Get();
  if (templateObject == nullptr) {
    return nullptr;
  }
  return &templateObject->GetEngine().Clone(*templateObject, nullptr, false);
}

void EngineObjectPool::Release(engine::SceneObject* element) {
  if (element == nullptr) {
    return;
  }
  const engine::Handle<engine::SceneObject> handle(element);
  // This runs before the limit test, or a second release into a full pool would destroy an object
  // that is still waiting.
  if (std::find(_Stack.begin(), _Stack.end(), handle) != _Stack.end()) {
    NiloDebuger::LogWarningFormat("Can not release one element two times: {0}", element->Name());
    return;
  }
  if (static_cast<int>(_Stack.size()) < _Limite) {
    _Stack.push_back(handle);
  } else {
    engine::Object::Destroy(element);
  }
}

void EngineObjectPool::ReleaseAll() {
  for (const auto& handle : _Stack) {
    engine::Object::Destroy(handle.Get());
  }
  _Stack.clear();
}

}  // namespace client
