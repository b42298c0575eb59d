// A stack of engine objects copied from one template, for short-lived objects made every few
// frames (the ghost after-images, the floating combat text): at most a limit of them wait.
#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class EngineObjectPool {
 public:
  EngineObjectPool(engine::SceneObject* templateObject, int limit) : _Template(templateObject), _Limite(limit) {}
  ~EngineObjectPool() { ReleaseAll(); }
  EngineObjectPool(const EngineObjectPool&) = delete;
  EngineObjectPool& operator=(const EngineObjectPool&) = delete;

  // A waiting object, or a new copy of the template (null when the template is gone).
  engine::SceneObject* Get();
  // Keeps the element while fewer than the limit wait, else destroys it. An element that already
  // waits is refused (logged) so that it is never handed out twice.
  void Release(engine::SceneObject* element);
  // Destroys every waiting object.
  void ReleaseAll();

  int WaitingCount() const { return static_cast<int>(_Stack.size()); }

 private:
  engine::Handle<engine::SceneObject> _Template;
  const int _Limite;
  std::vector<engine::Handle<engine::SceneObject>> _Stack;
};

}  // namespace client
