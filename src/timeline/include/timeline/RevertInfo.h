// What a cut-scene item changes in the scene, saved before the cut-scene plays so that stopping it
// puts the scene back: one record per changed value, restored in the order they were taken.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class Transform;
class Camera;
}  // namespace engine

namespace client::Storyreel::Helpers {

enum class RevertMode { Revert = 0, Finalize = 1 };
enum class RevertType { None = 0, SceneObject = 1, Transform = 2, Camera = 3 };
enum class RevertValueType {
  None = 0,
  Position = 1,
  LocalPosition = 2,
  Rotation = 3,
  LocalEulerAngles = 4,
  Scale = 5,
  Parent = 6,
  Fov = 7,
  Near = 8,
  Far = 9,
  Active = 10
};

// The saved value; which member holds it follows from the record's value type.
struct RevertValue {
  bool active = false;
  glm::vec3 vector{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Handle<engine::Transform> parent;
  float number = 0.0f;
};

struct RevertInfo {
  engine::Handle<engine::Component> Owner;
  engine::Handle<engine::Object> _Actor;
  RevertValue _Value;
  RevertType _RevertType = RevertType::None;
  RevertValueType _RevertValueType = RevertValueType::None;

  static RevertInfo Active(engine::Component& owner, engine::SceneObject& actor);
  static RevertInfo OfTransform(engine::Component& owner, engine::Transform& actor, RevertValueType valueType);
  static RevertInfo OfCamera(engine::Component& owner, engine::Camera& actor, RevertValueType valueType);

  // Puts the saved value back; an actor that is gone is skipped.
  void Revert() const;
};

class IRevertable {
 public:
  virtual ~IRevertable() = default;
  // Appends the records of what this item will change.
  virtual void CacheState(std::vector<RevertInfo>& records) = 0;
  virtual RevertMode EditorRevertMode() const = 0;
  virtual RevertMode RuntimeRevertMode() const = 0;
};

// The two authored revert modes most revertable items carry.
class RevertModes : public IRevertable {
 public:
  RevertMode editorRevertMode = RevertMode::Revert;
  RevertMode runtimeRevertMode = RevertMode::Revert;

  RevertMode EditorRevertMode() const override { return editorRevertMode; }
  RevertMode RuntimeRevertMode() const override { return runtimeRevertMode; }

  template <class T>
  static void DeclareFields(engine::FieldList<T>& fields) {
    fields.template Add<RevertMode>("editorRevertMode", [](const T& t) { return t.editorRevertMode; },
                                    [](T& t, const RevertMode& mode) { t.editorRevertMode = mode; });
    fields.template Add<RevertMode>("runtimeRevertMode", [](const T& t) { return t.runtimeRevertMode; },
                                    [](T& t, const RevertMode& mode) { t.runtimeRevertMode = mode; });
  }
};

}  // namespace client::Storyreel::Helpers

namespace client::Storyreel {

class IOptimizable {
 public:
  virtual ~IOptimizable() = default;
  virtual bool CanOptimize() const = 0;
  virtual void Optimize() = 0;
};

}  // namespace client::Storyreel
