/*
 * Gives Lua scripts the emoji functions of the GameUtil module. A call reaches a body through the
 * row table at the end, and the body reads its arguments by position from ModuleCall. Emoji data
 * comes from the shared CEmojiManager, and script-side emoji indexes are turned into emoji IDs
 * before use.
 */
#include "ui/GameUtilText.h"

#include "core/NiloText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "ui/text/CEmojiManager.h"

namespace client {
namespace {

namespace ui = engine::ui;

void GetEmojiCount(lua_State* L, const ModuleCall& call) {
  // The "*" signature leaves the argument check to this body; the zero pushed on a bad call keeps
  // the one promised result.
  if (call.Count() != 0) {
    // The scripts' logs have always named it by its older name.
    ModuleBinder::LogParamError(kGameUtilModule, "GetEmotionCount", call.Count());
    LuaDLL::lua_pushnumber(L, 0);
    return;
  }
  LuaDLL::lua_pushnumber(L, CEmojiManager::Instance().EmojiCount());
}

void SetEmojiSprite(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  auto* image = object != nullptr ? object->GetComponent<ui::Image>() : nullptr;
  if (image == nullptr) return;
  const GEmotionAsset* entry = CEmojiManager::Instance().GetEmotionAssetById(CEmojiManager::EmojiIndex2EmojiID(call.Int(2)));
  // An unknown emoji or an empty sprite leaves the image as it was.
  if (entry == nullptr || !entry->IconSprite) return;
  image->SetSprite(entry->IconSprite);
}

void InputEmoji(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  auto* field = object != nullptr ? object->GetComponent<ui::InputField>() : nullptr;
  if (field == nullptr) return;
  // The tag goes at the end of the text: "hi" with emoji ID 12 becomes "hi[e]12[-]".
  field->SetText(NiloText::Format("{0}[e]{1}[-]", field->GetText(), CEmojiManager::EmojiIndex2EmojiID(call.Int(2))));
}

void ClearAllEmoji(lua_State*, const ModuleCall&) { CEmojiManager::Instance().Cleanup(); }

constexpr ModuleFunction kGetEmojiCount{"GetEmojiCount", {"*"}, "0", 1, &GetEmojiCount};
constexpr ModuleFunction kSetEmojiSprite{"SetEmojiSprite", {"oi"}, "", 0, &SetEmojiSprite};
constexpr ModuleFunction kInputEmoji{"InputEmoji", {"oi"}, "", 0, &InputEmoji};
constexpr ModuleFunction kClearAllEmoji{"ClearAllEmoji", {"*"}, "", 0, &ClearAllEmoji};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kGetEmojiCount>(),
    ModuleBinder::Row<kGameUtilModule, kSetEmojiSprite>(),
    ModuleBinder::Row<kGameUtilModule, kInputEmoji>(),
    ModuleBinder::Row<kGameUtilModule, kClearAllEmoji>(),
};

}  // namespace

std::span<const LuaMethod> GameUtilText::Rows() { return kRows; }

}  // namespace client
