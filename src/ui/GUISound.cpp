/*
 * Plays a UI sound when a control is clicked, released, enabled or disabled. The event methods ask
 * Triggers whether effectType matches, then PlaySound picks the clip from playType or
 * customClipName and passes its name to UiServices::Play2DAudio. Preset names come from a table
 * that ReadSoundResPath fills from Lua, so presets stay silent until it has run, while custom
 * names do not need it.
 */
#include "ui/GUISound.h"

#include "scripting/LuaScriptMgr.h"
#include "ui/UiServices.h"

namespace client {

void GUISound::DeclareFields(engine::FieldList<GUISound>& fields) {
  fields.Add("playType", &GUISound::playType)
      .Add("effectType", &GUISound::effectType)
      .Add("customClipName", &GUISound::customClipName);
}

void GUISound::ReadSoundResPath() {
  if (_UISondClips) return;
  // PlaySoundClip indexes the table by PlayType value, so this order must follow the enum: value 5
  // plays the path found under GUISound_Btn_Back.
  static constexpr const char* kKeys[7] = {"GUISound_Btn_Press", "GUISound_Tab_Press", "GUISound_Choose_Press",
                                            "GUISound_RollDown",  "GUISound_RollUp",    "GUISound_Btn_Back",
                                            "GUISound_Btn_Menu"};
  _UISondClips.emplace();
  if (!LuaScriptMgr::HasInstance()) return;
  for (std::size_t i = 0; i < 7; ++i) (*_UISondClips)[i] = LuaScriptMgr::Instance().GetResPath(kKeys[i]);
}

void GUISound::PlaySoundClip(PlayType type) {
  const auto index = static_cast<std::size_t>(type);
  // A negative type becomes a huge index in the cast, so this one bound rejects both ends.
  if (!_UISondClips || index >= _UISondClips->size()) return;
  if (const auto& name = (*_UISondClips)[index]) PlaySoundClip(*name);
}

void GUISound::PlaySoundClip(const std::string& name) {
  if (UiServices::Play2DAudio) UiServices::Play2DAudio(name);
}

void GUISound::PlaySound() {
  // An object without a Selectable counts as interactable.
  if (const engine::ui::Selectable* selectable = _selectable.Get(); selectable != nullptr && !selectable->IsInteractable()) return;
  if (playType == static_cast<int>(PlayType::Custom)) {
    if (!customClipName.empty()) PlaySoundClip(customClipName);
    return;
  }
  if (playType >= 0) PlaySoundClip(static_cast<PlayType>(playType));
}

bool GUISound::Triggers(EffectType when) const {
  const auto type = static_cast<EffectType>(effectType);
  if (type == when) return true;
  // EnableNDisable answers to both events, so such a control sounds when shown and again when
  // hidden.
  return type == EffectType::EnableNDisable && (when == EffectType::Enable || when == EffectType::Disable);
}

void GUISound::OnSafeInit() { _selectable = GetSceneObject().GetComponent<engine::ui::Selectable>(); }

void GUISound::OnPointerClick(engine::ui::PointerEventData&) {
  if (Triggers(EffectType::Click)) PlaySound();
}

void GUISound::OnPointerUp(engine::ui::PointerEventData&) {
  if (Triggers(EffectType::PointUp)) PlaySound();
}

void GUISound::OnEnable() {
  if (Triggers(EffectType::Enable)) PlaySound();
  GNewUIBase::OnEnable();
}

void GUISound::OnDisable() {
  if (Triggers(EffectType::Disable)) PlaySound();
  GNewUIBase::OnDisable();
}

}  // namespace client
