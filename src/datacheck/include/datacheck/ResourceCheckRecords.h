// The rows that the scene, static-mesh and shader checks hand to the report writers. Only what
// the writers read is here; the checks that fill them add their own state around them.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace client {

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

namespace StaticMeshResourceCheck {

struct CMeshEntry {
  std::string name;
  std::string parent;
  int32_t faces = 0;
};

struct CBlockMeshInfo {
  std::vector<CMeshEntry> meshes;
  int32_t CalcTotalFaces() const {
    int32_t total = 0;
    for (const CMeshEntry& mesh : meshes) total += mesh.faces;
    return total;
  }
};

}  // namespace StaticMeshResourceCheck

namespace ShaderResourceCheck {

struct CShaderEntry {
  std::vector<std::vector<std::string>> keywordList;
};

struct CUsedShaderEntry {
  std::string shaderName;
  std::string matName;
  std::string goName;
  std::string prafabName;
};

}  // namespace ShaderResourceCheck

}  // namespace client
