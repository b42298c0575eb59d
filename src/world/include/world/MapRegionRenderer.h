// The developers' display of a region file: every cell of every region drawn as a coloured quad
// a little above the ground, in meshes of at most 60000 vertices. Debug commands choose the file:
// "lightregion <name>", "blockregion <name>" (under <ResPath>/Maps/), "regionset <name>",
// "obstacleset <name>" (under <ResPath>/MapInfo/); the name "0" hides the display.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "world/FileMapRegion.h"

namespace client {

class MapRegionRenderer : public Singleton<MapRegionRenderer> {
 public:
  static constexpr size_t kMaxVertices = 60000;

  void OnDebugCmd(std::string_view cmd);
  bool ShowFileMapRegion(const std::string& filename);
  void HideFileMapRegion();
  static glm::vec4 GetMeshColor(int32_t id);

  const std::vector<engine::Handle<engine::SceneObject>>& DisplayObjects() const { return _mapRegionGameObjList; }

 private:
  std::vector<engine::Handle<engine::SceneObject>> _mapRegionGameObjList;
  std::unique_ptr<FileMapRegion> _fileMapRegion;
  std::string _lastFileMapRegionName;
};

}  // namespace client
