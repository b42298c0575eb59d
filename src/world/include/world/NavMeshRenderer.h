// The developers' display of the navigation mesh and of the host's current path: the ground, grass
// and road triangles in their colours, and a line along the path. "navmesh 1" or "2" builds and
// shows both, "3" shows only the line, "0" hides both.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

class NavMeshRenderer : public Singleton<NavMeshRenderer> {
 public:
  void OnDebugCmd(std::string_view cmd);
  void ShowNavMesh(bool showNav, bool showLine, bool bCreate);
  void CreateNavMesh();
  bool IsLineRenderEnabled() const;
  void DrawLine(std::span<const glm::vec3> points);
  // Destroys the display objects and the line.
  void Clear();

  const std::vector<engine::Handle<engine::SceneObject>>& DisplayObjects() const { return _navMeshGameObjList; }
  engine::SceneObject* LineObject() const { return _LineGameObj.Get(); }

 private:
  engine::Handle<engine::SceneObject> _LineGameObj;
  std::vector<engine::Handle<engine::SceneObject>> _navMeshGameObjList;
};

}  // namespace client
