// The click sound of a control: one of seven standard UI sounds (their resource names come from
// the scripts once they run, so each language or skin picks its own) or a sound named on the
// component, played on click, release, show or hide.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/FieldList.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "ui/GNewUIBase.h"

namespace client {

class GUISound : public GNewUIBase, public engine::ui::PointerClickHandler, public engine::ui::PointerUpHandler {
 public:
  enum class PlayType { Btn_Press = 0, Tag_Press = 1, Choose_Press = 2, RollDown = 3, RollUp = 4, Btn_Back = 5, Btn_Menu = 6, Custom = 999 };
  enum class EffectType { None = 0, Click = 1, PointUp = 2, Enable = 3, Disable = 4, EnableNDisable = 5 };

  int playType = 0;
  int effectType = 0;
  std::string customClipName;

  // Reads the standard names through the scripts' "GetResPath", once.
  static void ReadSoundResPath();
  static void PlaySoundClip(PlayType type);
  static void PlaySoundClip(const std::string& name);
  static bool HasReadSoundResPath() { return _UISondClips.has_value(); }
  // Forgets the names read (a new Lua state reads them again).
  static void ResetSoundResPath() { _UISondClips.reset(); }
  void PlaySound();

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

  static void DeclareFields(engine::FieldList<GUISound>& fields);

 protected:
  void OnSafeInit() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Triggers(EffectType when) const;

  static inline std::optional<std::array<std::optional<std::string>, 7>> _UISondClips;
  engine::Handle<engine::ui::Selectable> _selectable;
};

}  // namespace client
