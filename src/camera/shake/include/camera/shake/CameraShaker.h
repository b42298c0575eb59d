// The shaker on the main camera and on the panel root: each frame it puts its object at the rest
// pose plus the sum of every running shake. Shakes are filed under a key so that a skill or a
// panel can end its own shake early without touching the others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "camera/shake/CameraShakeInstance.h"
#include "core/ObjectPool.h"
#include "engine/Component.h"
#include "engine/FieldList.h"

namespace client::Jolter {

class CameraShaker : public engine::Component {
 public:
  using ShakeHandle = ObjectPool<CameraShakeInstance>::Handle;
  struct ShakeNode {
    std::string key;
    ShakeHandle sk;
  };
  struct ShakeView {
    std::string key;
    CameraShakeInstance* sk = nullptr;
  };

  static constexpr int kPoolMinimum = 10;
  static constexpr int kPoolMaximum = 50;

  glm::vec3 DefaultPosInfluence{0.15f, 0.15f, 0.15f};
  glm::vec3 DefaultRotInfluence{1.0f, 1.0f, 1.0f};

  CameraShaker();

  CameraShakeInstance& ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime, float keepTime,
                                 std::string key);
  void AddShakeItem(std::string key, ShakeHandle shake);
  bool RemoveShakeNodeByKey(std::string_view key);
  void ClearShakes();
  std::vector<ShakeView> ShakeInstances() const;
  void TestShake() { ShakeOnce(5.0f, 10.0f, 0.15f, 0.15f, 1.5f, "ui"); }
  // One frame of the shaker at real time `now` with the scaled frame time; Update runs it.
  void ShakeFrame(float now, float deltaTime);

  const glm::vec3& StartPositon() const { return StartPositon_; }
  const glm::vec3& EularAngles() const { return EularAngles_; }
  const ObjectPool<CameraShakeInstance>& Pool() const { return cameraShakeInstancePool; }

  static void DeclareFields(engine::FieldList<CameraShaker>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void WriteRestPose();

  glm::vec3 posAddShake{0.0f};
  glm::vec3 rotAddShake{0.0f};
  std::vector<ShakeNode> cameraShakeInstances;
  ObjectPool<CameraShakeInstance> cameraShakeInstancePool;
  glm::vec3 StartPositon_{0.0f};
  glm::vec3 EularAngles_{0.0f};
};

// The shaker, the timeline's shake item and every timeline kind, for the templates that name them.
void RegisterShakeTypes();

}  // namespace client::Jolter
