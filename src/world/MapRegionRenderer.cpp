/*
 * Draws the grid cells of a region file as colored quads laid over the map, driven by a debug
 * command. OnDebugCmd turns the command's two words into a path or a request to hide,
 * ShowFileMapRegion reads the file and builds one or more mesh objects per non-empty region, and
 * HideFileMapRegion destroys them through the stored handles. The last file read is kept, so
 * showing it again only rebuilds the objects.
 */
#include "world/MapRegionRenderer.h"

#include <algorithm>

#include "DebugWords.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/ScenesRegionManager.h"
#include "world/WorldServices.h"

namespace client {
namespace {

constexpr const char* kFailedToLoad = "ShowFileMapRegion, Failed to load ";

// A display name is a bare file name: no folder, no parent step, no drive, nothing absolute.
bool IsBareName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." && name != "..";
}

struct Folder {
  std::string_view word, folder, extension;
};
// The first word of a command must equal one of these words exactly; the second is a name without
// its extension. For example "regionset" and "a1" give /MapInfo/a1.regionset below the resource
// path.
constexpr Folder kFolders[] = {
    {"lightregion", "/Maps/", ".lightregion"},
    {"blockregion", "/Maps/", ".blockregion"},
    {"regionset", "/MapInfo/", ".regionset"},
    {"obstacleset", "/MapInfo/", ".obstacleset"},
};

}  // namespace

glm::vec4 MapRegionRenderer::GetMeshColor(int32_t id) {
  switch (id) {
    case 1: return {1, 0, 0, 1};
    case 2: return {0, 0, 0, 1};
    case 3: return {0, 1, 0, 1};
    case 4: return {0.5f, 1, 0.5f, 1};
    case 5: return {0, 0, 1, 1};
    // Ids outside 1 to 5 share this color and cannot be told apart on the map.
    default: return {0.5f, 0.5f, 1, 1};
  }
}

void MapRegionRenderer::OnDebugCmd(std::string_view cmd) {
  const auto words = DebugWords(cmd);
  if (words.size() < 2) return;
  const auto folder = std::find_if(std::begin(kFolders), std::end(kFolders), [&](const Folder& f) { return f.word == words[0]; });
  if (folder == std::end(kFolders)) return;
  // Any of the four words followed by "0" hides everything shown, whichever kind of file it came
  // from.
  if (words[1] == "0") {
    HideFileMapRegion();
    return;
  }
  const std::string path = WorldServices::Current().ResPath() + std::string(folder->folder) + std::string(words[1]) +
                           std::string(folder->extension);
  // Until this check passes, the path serves only as text for the warning.
  if (!IsBareName(words[1])) {
    NiloDebuger::LogWarning(kFailedToLoad + path);
    return;
  }
  ShowFileMapRegion(path);
}

void MapRegionRenderer::HideFileMapRegion() {
  for (auto& handle : _mapRegionGameObjList) {
    // An object that was already destroyed elsewhere gives a null handle and is skipped.
    if (engine::SceneObject* obj = handle.Get()) engine::Object::Destroy(obj);
  }
  _mapRegionGameObjList.clear();
}

bool MapRegionRenderer::ShowFileMapRegion(const std::string& filename) {
  if (filename != _lastFileMapRegionName || _fileMapRegion == nullptr) {
    // Read into a fresh object, so that a failed read leaves both the kept file and the objects on
    // screen as they were.
    auto file = std::make_unique<FileMapRegion>();
    if (!ScenesRegionManager::ReadFile(filename, false, *file)) {
      NiloDebuger::LogWarning(kFailedToLoad + filename);
      return false;
    }
    _fileMapRegion = std::move(file);
    _lastFileMapRegionName = filename;
  }
  HideFileMapRegion();
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return false;
  engine::MeshRenderer::RegisterType();
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> triangles;
  std::vector<glm::vec3> corners(4);
  // Turns the collected quads into one scene object and empties the lists for the next. The list
  // size in the suffix keeps names apart when a region needs several objects: region 3 with five
  // objects already made gives MapRegionGameObj_3_5.
  auto flush = [&](int32_t id) {
    if (vertices.empty()) return;
    const std::string suffix = std::to_string(id) + "_" + std::to_string(_mapRegionGameObjList.size());
    engine::SceneObject& obj = engine->CreateObject("MapRegionGameObj_" + suffix);
    auto material = std::make_shared<engine::Material>("MapRegionGameObj_" + suffix, "Legacy Shaders/Bumped Diffuse");
    material->SetVector("_Color", GetMeshColor(id));
    auto& renderer = obj.AddComponent<engine::MeshRenderer>();
    renderer.SetEnabled(true);
    renderer.SetSharedMaterial(material);
    renderer.SetUseLightProbes(false);
    renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
    obj.AddComponent<engine::MeshFilter>().SetSharedMesh(
        std::make_shared<engine::Mesh>("MeshFilterMesh_" + suffix, std::move(vertices), std::move(triangles)));
    _mapRegionGameObjList.emplace_back(&obj);
    // A moved-from vector has no guaranteed contents; clearing makes both lists surely empty, so
    // the next indices start at 0.
    vertices.clear();
    triangles.clear();
  };
  for (const FileRegion& region : _fileMapRegion->Regions()) {
    std::vector<uint32_t> keys(region.RegionGridSet.begin(), region.RegionGridSet.end());
    // Sorting makes the order of quads, and where a large region is split, independent of the
    // set's own order.
    std::sort(keys.begin(), keys.end());
    for (const uint32_t key : keys) {
      // Tested before the quad is added, so its four vertices and six indices stay in the same
      // mesh.
      if (vertices.size() + 4 > kMaxVertices) flush(region.Id);
      // A key packs two grid coordinates of 16 bits each: 196613 is 3 * 65536 + 5 and names cell
      // 3, 5.
      _fileMapRegion->GetGridPositions(static_cast<int32_t>(key >> 16), static_cast<int32_t>(key & 0xFFFF), corners, 0);
      const auto v = static_cast<uint32_t>(vertices.size());
      for (glm::vec3 corner : corners) {
        // Raised a little above the map height so that the quad does not lie in the same plane as
        // the ground.
        corner.y = CEngineUtil::GetMapHeight(corner, 0.0f) + 0.1f;
        vertices.push_back(corner);
      }
      // Two triangles share the edge between the second and third corners; with v at 4 the indices
      // are 4, 5, 6 and 7, 6, 5.
      triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 3, v + 2, v + 1});
    }
    // Each region ends its own mesh, because a mesh has a single material and so a single color.
    flush(region.Id);
  }
  return true;
}

}  // namespace client
