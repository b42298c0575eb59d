// A ribbon behind a moving effect part, built from the poses it passed in the last DurationTime
// seconds. The ribbon's width runs along the part's own forward axis at each recorded pose, not
// towards the camera, so a blade's swing leaves a flat band in the blade's plane.
#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/bundles/Mesh.h"
#include "fx/ReusableFx.h"

namespace engine {
class MeshFilter;
}

namespace client {

class CustomTrailRenderer : public ReusableFx {
 public:
  struct Stamp {
    glm::vec3 position{0.0f};
    glm::quat quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    float time = 0.0f;
  };

  CustomTrailRenderer() { RegisterType(); }

  float DurationTime = 0.5f;
  float StartWidth = 0.5f;  // half the ribbon's width
  float EndWidth = 0.5f;    // authored, unused: the ribbon keeps the start width
  float VertexDistance = 0.1f;
  bool WithFixedUpdate = false;  // authored, unused
  bool WithSlerp = false;

  void SetActive(bool active) override;
  void LateTick(float delta) override;

  const std::vector<Stamp>& Positions() const { return _Positions; }
  const std::shared_ptr<engine::Mesh>& TrailMesh() const { return _Mesh; }

  static void DeclareFields(engine::FieldList<CustomTrailRenderer>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void LateUpdate() override;

 private:
  void AddCrossSection(const glm::vec3& position, const glm::quat& rotation);
  void BuildPlain();
  void BuildSmoothed();
  void FinishMesh();

  engine::MeshFilter* _MeshFilter = nullptr;
  std::shared_ptr<engine::Mesh> _Mesh;
  std::vector<glm::vec3> _Vertexs;
  std::vector<glm::vec2> _UVs;
  std::vector<int> _Indexs;
  std::vector<Stamp> _Positions;
  glm::vec3 _Width{0.0f};
  float _SqrVertexDistance = 10000.0f;
  glm::mat4 worldToLocal_{1.0f};
};

}  // namespace client
