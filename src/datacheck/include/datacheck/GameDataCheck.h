// The component of the check scene: its switches choose which checks run, and its first frame
// opens the mode (graphics settings, the two packaged panels) and starts the run.
#pragma once

#include "core/LogLevel.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace engine {
class Engine;
class Object;
class SceneObject;
}  // namespace engine

namespace client {

class GameDataCheck : public engine::Component {
 public:
  static GameDataCheck* _Instance;
  engine::Handle<engine::SceneObject> _PanelMessageBox;
  engine::Handle<engine::SceneObject> _PanelHotUpdate;
  engine::Handle<engine::SceneObject> _PanelFPS;
  bool _bPreInitCompleted = false;
  bool _IsInited = false;
  bool _bCheckUIPrefab = false;
  bool _bCheckQuest = false;
  bool _bCheckMissing = true;
  bool _bCheckAnimator = false;
  bool _bCheckSceneResource = true;
  bool _bCheckSceneConfig = true;
  bool _bCheckCharacterResource = true;
  bool _bCheckSfxResource = true;
  bool _bCheckStaticMesh = true;
  bool _bCheckShader = true;
  float _fObjDestroyDelay = 0.0f;

  // The scene's component, or a new "GameDataChecker" object with one (default switches).
  static GameDataCheck& Instance(engine::Engine& engine);
  static void RegisterType();
  static void DeclareFields(engine::FieldList<GameDataCheck>& fields);

  void DestroyObjectX(engine::Object* obj);
  // True once the run was started and its routine has ended without finishing: a step failed.
  bool RunFailed() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine PreInit();
  engine::Routine Init();

  bool runStarted_ = false;
  engine::RoutineId runRoutine_ = 0;
  // The process-wide game log level before the mode set its own, given back when the mode ends.
  LogLevel levelBefore_ = LogLevel::None;
};

}  // namespace client
