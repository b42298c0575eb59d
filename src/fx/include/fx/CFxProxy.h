// The component on each effect instance that switches its parts on and off by level of detail
// and finds, once, the instance's arc, telegraph and radial-blur components.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "fx/EFxLODLevel.h"

namespace client {

class FxComponentInfo;
class FxYujingProgressEx;
class RadialBlurBoot;
class Voltwire_Arc;

class CFxProxy final : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  // Switches every level off; an instance without a level switch is warned about and plays as
  // authored.
  void Init();
  void Active(EFxLODLevel lv);
  void Deactive();
  // Starts the parts whose delay has passed since activation.
  void Tick(float dt);
  void SetScale(float scale);
  void ChangePlaySpeed(float psSpeed, float animatorSpeed);
  void Pause() { ChangePlaySpeed(0.0f, 0.0f); }
  void Restart(float speed) { ChangePlaySpeed(speed, speed); }

  Voltwire_Arc* GetVoltwire();
  FxYujingProgressEx* GetYujingProgressComp();
  // Null while no level is active.
  RadialBlurBoot* GetRadialBlurBootComp();

  EFxLODLevel CurLODLevel() const { return _CurLODLevel; }
  FxComponentInfo* ComponentsInfo() const;

  static void RegisterType();

 private:
  EFxLODLevel _CurLODLevel = EFxLODLevel::Invaild;
  float _ActiveBeginTime = 0.0f;
  engine::Handle<FxComponentInfo> _ComponentsInfo;
  engine::Handle<Voltwire_Arc> _VoltwireComp;
  engine::Handle<FxYujingProgressEx> _FxYujingProgressComp;
  engine::Handle<RadialBlurBoot> _RadialBlurBootComp;
};

}  // namespace client
