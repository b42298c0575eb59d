// The inputs of an animation check of the role-creation scene: which creation model must carry
// which clips, and the character and monster templates. Kept so that a check built on it has
// its data; it must run after the bundles are open, as the template lists come from the map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace client {

class AnimationResourceCheck : public Singleton<AnimationResourceCheck> {
 public:
  struct AnimationCheckEntry {
    int32_t index = 0;
    std::string childPath;
    std::string animationClip;
  };

  std::vector<std::string> _ModelAssetPathList;
  std::vector<AnimationCheckEntry> _AnimationCheckList_CreateRole;
  std::string _SelectRole = "Assets/Outputs/Scenes/SelectChar.prefab";
  std::string _CreateRole = "Assets/Outputs/Scenes/CreatCharacter.prefab";
  std::array<std::string, 4> _CreateRoleModelPaths{
      "MainAnimator/Character/CharacterRoot/humwarrior_m_create",
      "MainAnimator/Character/CharacterRoot/alipriest_f_create",
      "MainAnimator/Character/CharacterRoot/casassassin_m_create",
      "MainAnimator/Character/CharacterRoot/sprarcher_f_create"};
  std::array<std::string, 2> _CreateRoleModelClips{"create_stand", "create_idle1"};
  std::string _ErrorString;

  // Appends the eight model/clip entries (again on every call) and refills the template list.
  void Init();
};

}  // namespace client
