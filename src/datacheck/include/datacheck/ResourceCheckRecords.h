// The rows that the scene, static-mesh and shader checks hand to the report writers. Only what
// the writers read is here; the checks that fill them add their own state around them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "datacheck/OrderedMap.h"
#include "datacheck/ShaderResourceCheck.h"
#include "engine/Routine.h"

namespace engine {
class SceneObject;
}

namespace client::records {
class Scene;
}

namespace client {

class SceneConfig;

// One use of a texture; equal uses collapse, so the suspected-duplicate tables list each once.
struct STextureInfo2 {
  std::string _PrefabName;
  std::string _GoName;
  std::string _MaterialName;
  std::string _ShaderName;
  bool operator==(const STextureInfo2&) const = default;
};

// The uses of one texture in first-seen order, each once.
class STextureInfo2Set {
 public:
  bool Add(const STextureInfo2& info) {
    for (const STextureInfo2& known : items_) {
      if (known == info) return false;
    }
    items_.push_back(info);
    return true;
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  size_t size() const { return items_.size(); }

 private:
  std::vector<STextureInfo2> items_;
};

// The face counts of the static meshes of every walked scene: one entry per object carrying a
// mesh renderer, one record per streamed block and per scene without blocks.
class StaticMeshResourceCheck : public Singleton<StaticMeshResourceCheck> {
 public:
  struct CMeshEntry {
    std::string name;
    std::string parent;
    int32_t faces = 0;
  };
  // Larger counts first; equal ones by name, then by parent.
  static bool EntryBefore(const CMeshEntry& a, const CMeshEntry& b);

  struct CBlockMeshInfo {
    std::vector<CMeshEntry> meshList;
    void Sort();
    int32_t CalcTotalFaces() const {
      int32_t total = 0;
      for (const CMeshEntry& mesh : meshList) total += mesh.faces;
      return total;
    }
  };

  OrderedMap<CBlockMeshInfo> _DicBlockMeshInfo;
  OrderedMap<CBlockMeshInfo> _DicSceneMeshInfo;
  std::vector<std::pair<int32_t, std::shared_ptr<records::Scene>>> _SceneData;
  int32_t MeshFaceLimit = 10000;
  std::string _ErrorString;
  std::vector<CMeshEntry> _ListEntries;

  void Init(int32_t nMeshFaceLimit);
  engine::Routine DoCheckMesh(std::string scenePath, engine::SceneObject* copy);
  engine::Routine DoCheckBlockMeshes(std::string scenePath, const SceneConfig* config);
  engine::Routine DoCheckOwnMeshes(std::string scenePath, engine::SceneObject* copy);
  void SortListEntries();
  // The entries of every object below `root` that carries a mesh renderer, depth first.
  static CBlockMeshInfo CountMeshes(const engine::SceneObject& root, const std::string& parent);
  // The triangles of the mesh filters on the object and its active descendants.
  static int32_t FaceCount(const engine::SceneObject& object);
  // The text listing of every block recorded so far, with its objects above the face limit.
  std::string BlockListing() const;
};

}  // namespace client
