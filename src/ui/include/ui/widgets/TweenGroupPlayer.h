// Named groups of template tweens on a panel, played, restarted, paused, rewound or killed as one.
// Plain tweens go before "from" tweens when a group plays, so a from-tween that jumps to its
// authored start sees the others already in place; backwards the order turns round.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "ui/widgets/TweenAnimation.h"

namespace client {

enum class OnEnableBehaviour_My { None = 0, Play = 1, Restart = 2, PlayForward = 3 };
enum class OnDisableBehaviour_My { None = 0, Pause = 1, Rewind = 2, Kill = 3, PlayBackward = 4 };

struct TweenGroup {
  // The numbers do not line up with the two behaviour enums: Restart is 2 in OnEnableBehaviour_My
  // but 5 here, where 2 means PlayOnce. Translate a behaviour to an action by name, never by a
  // cast.
  enum class ActionType {
    None = 0, Play = 1, PlayOnce = 2, PlayForward = 3, PlayBackward = 4, Restart = 5, Pause = 6, Rewind = 7, Kill = 8,
    SmartKill = 9, KillAndComplete = 10, DestroyGameObject = 11
  };

  TweenGroup() = default;
  TweenGroup(std::string groupId, std::vector<engine::Handle<TweenAnimation>> comps)
      : ID(std::move(groupId)), AllComps(std::move(comps)) {}
  // Makes `count` default handles to be filled in later: 3 gives three slots. Zero or a negative
  // count gives an empty list, since a negative int turned into the vector's unsigned size would
  // ask for a huge allocation.
  TweenGroup(std::string groupId, int count) : ID(std::move(groupId)), AllComps(count > 0 ? count : 0) {}

  std::string ID;
  // No constructor sets the two behaviours, so a group built in code keeps None for both until
  // someone assigns them.
  OnEnableBehaviour_My onEnableBehaviour = OnEnableBehaviour_My::None;
  OnDisableBehaviour_My onDisableBehaviour = OnDisableBehaviour_My::None;
  std::vector<engine::Handle<TweenAnimation>> AllComps;

  void Play(ActionType action);
  void PlayDirectional(bool forward);
  void GoToStartPos();
  void GoToEndPos();

  static void DeclareFields(engine::RecordFieldList<TweenGroup>& f);
};

class TweenGroupPlayer : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }

  // Groups are held by value, so adding or clearing groups invalidates any TweenGroup pointer or
  // reference taken earlier.
  std::vector<TweenGroup> AllGroups;

  int FindGroup(const std::string& groupId) const;
  void Play(const std::string& groupId) { Act(groupId, TweenGroup::ActionType::Play); }
  void PlayOnce(const std::string& groupId) { Act(groupId, TweenGroup::ActionType::PlayOnce); }
  void Restart(const std::string& groupId) { Act(groupId, TweenGroup::ActionType::Restart); }
  void Pause(const std::string& groupId) { Act(groupId, TweenGroup::ActionType::Pause); }
  void Rewind(const std::string& groupId) { Act(groupId, TweenGroup::ActionType::Rewind); }
  // Stop sends Kill, not Pause; use Pause for the Pause action.
  void Stop(const std::string& groupId) { Act(groupId, TweenGroup::ActionType::Kill); }
  void PlayDirectional(const std::string& groupId, bool forward);
  void GoToStartPos(const std::string& groupId);
  void GoToEndPos(const std::string& groupId);
  void FindAndDo(const std::string& groupId, TweenGroup::ActionType action);
  // These two enter through FindAndDo, while Restart and Stop send the same actions through Act.
  void FindAndDoRestart(const std::string& groupId) { FindAndDo(groupId, TweenGroup::ActionType::Restart); }
  void FindAndDoKill(const std::string& groupId) { FindAndDo(groupId, TweenGroup::ActionType::Kill); }

  static void DeclareFields(engine::FieldList<TweenGroupPlayer>& fields);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Empties the list, so a late call on the destroyed player has no groups left to act on.
  void OnDestroy() override { AllGroups.clear(); }

 private:
  TweenGroup* Find(const std::string& groupId);
  void Act(const std::string& groupId, TweenGroup::ActionType action);
};

}  // namespace client
