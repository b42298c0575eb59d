/*
 * Counts the triangles of the static meshes of scenes and reports the heavy ones of their blocks.
 * A scene with a block list is walked block by block; a scene without one is measured as a whole.
 * Both paths build sorted records through CountMeshes, append the entries to one flat list and
 * file the record by path. Init must come first, since it sets the face limit and the template
 * paths. The flat list is in order only after SortListEntries, while the text is made from the
 * block records.
 */
#include <algorithm>

#include "core/scene/CEngineUtil.h"
#include "datacheck/CultureOrder.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/ResourceCheckRecords.h"
#include "datacheck/SceneWalk.h"
#include "templates/Path.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/SceneConfig.h"

namespace client {

// Orders by face count, largest first, then by name, then by parent. Entries equal in all three
// compare false both ways, as the sort requires, and stable_sort leaves them in the order they
// were added.
bool StaticMeshResourceCheck::EntryBefore(const CMeshEntry& a, const CMeshEntry& b) {
  if (a.faces != b.faces) return a.faces > b.faces;
  if (const int byName = CultureCompare(a.name, b.name); byName != 0) return byName < 0;
  return CultureCompare(a.parent, b.parent) < 0;
}

void StaticMeshResourceCheck::CBlockMeshInfo::Sort() { std::stable_sort(meshList.begin(), meshList.end(), EntryBefore); }

void StaticMeshResourceCheck::SortListEntries() { std::stable_sort(_ListEntries.begin(), _ListEntries.end(), EntryBefore); }

// The template paths are static state shared with other users of Template::Path, so they are set
// before the stored scene records are fetched.
void StaticMeshResourceCheck::Init(int32_t nMeshFaceLimit) {
  MeshFaceLimit = nMeshFaceLimit;
  Template::Path::BasePath = DataCheckPaths::GameResPath().generic_string();
  Template::Path::BinPath = "Data/";
  _SceneData = scenewalk::StoredSceneRecords();
}

// Sums over the object and its children. The shared mesh is preferred and the filter's own mesh is
// the fallback; a filter with neither adds nothing.
int32_t StaticMeshResourceCheck::FaceCount(const engine::SceneObject& object) {
  int32_t faces = 0;
  for (const engine::MeshFilter* filter : object.GetComponentsInChildren<engine::MeshFilter>(false)) {
    const engine::Mesh* mesh = filter->SharedMesh() ? filter->SharedMesh().get() : filter->OwnMesh().get();
    // Three indices make one triangle: 36 indices count as 12 faces. The division is done per
    // mesh, before the sum.
    if (mesh != nullptr) faces += static_cast<int32_t>(mesh->TriangleIndexCount() / 3);
  }
  return faces;
}

// Each object found gives one entry, even with zero faces, and all entries of a call carry the
// same parent, the block or scene path.
StaticMeshResourceCheck::CBlockMeshInfo StaticMeshResourceCheck::CountMeshes(const engine::SceneObject& root,
                                                                             const std::string& parent) {
  std::vector<engine::SceneObject*> objects;
  CEngineUtil::FindChildLeaf(engine::ComponentTypeRegistry::Instance().IdOf<engine::MeshRenderer>(), &root, objects);
  CBlockMeshInfo info;
  for (const engine::SceneObject* object : objects) info.meshList.push_back({object->Name(), parent, FaceCount(*object)});
  info.Sort();
  return info;
}

// Takes the path by value so that the suspended routine owns its text. The copy is held by pointer
// and must outlive the routine.
engine::Routine StaticMeshResourceCheck::DoCheckMesh(std::string scenePath, engine::SceneObject* copy) {
  const SceneConfig* config = scenewalk::SceneConfigOf(scenePath, *copy);
  if (config == nullptr) co_return;
  // The two walks are exclusive: meshes of a scene that lists blocks are not counted from the
  // scene copy itself.
  if (!config->_BlockPositionList.empty()) {
    co_await DoCheckBlockMeshes(scenePath, config);
  } else {
    co_await DoCheckOwnMeshes(scenePath, copy);
  }
  co_await engine::NextFrame{};
}

engine::Routine StaticMeshResourceCheck::DoCheckBlockMeshes(std::string scenePath, const SceneConfig* config) {
  co_await scenewalk::WalkBlocks(scenePath, config, _ErrorString,
                                 [this](const engine::SceneObject& block, const std::string& blockPath) {
                                   CBlockMeshInfo info = CountMeshes(block, blockPath);
                                   // Copied before the move below, which would leave the record's
                                   // list empty.
                                   _ListEntries.insert(_ListEntries.end(), info.meshList.begin(), info.meshList.end());
                                   // A block listed by two scenes keeps the record of its first walk.
                                   _DicBlockMeshInfo.TryAdd(blockPath, std::move(info));
                                 });
  co_await engine::NextFrame{};
}

engine::Routine StaticMeshResourceCheck::DoCheckOwnMeshes(std::string scenePath, engine::SceneObject* copy) {
  CBlockMeshInfo info = CountMeshes(*copy, scenePath);
  _ListEntries.insert(_ListEntries.end(), info.meshList.begin(), info.meshList.end());
  _DicSceneMeshInfo.TryAdd(scenePath, std::move(info));
  co_await engine::NextFrame{};
}

// Expects the records in sorted order, so the heaviest meshes come first. Scenes measured as a
// whole are not part of this text.
std::string StaticMeshResourceCheck::BlockListing() const {
  std::string text;
  for (const auto& [blockPath, info] : _DicBlockMeshInfo) {
    text += "\n\t静态Mesh检查: " + blockPath + "\n";
    text += "\t\t静态Mesh总面数: " + std::to_string(info.CalcTotalFaces()) + "\n";
    for (const CMeshEntry& entry : info.meshList) {
      // Strictly above the limit: with a limit of 1000, a mesh of 1000 faces is left out and one
      // of 1001 is printed. The total above still includes both.
      if (entry.faces > MeshFaceLimit) {
        text += "\t\t\t静态Mesh： " + entry.name + " 面数: " + std::to_string(entry.faces) + "\n";
      }
    }
  }
  return text;
}

}  // namespace client
