/*
 * Applies one action to a whole group of tween animations, chosen by group id or triggered when
 * the player is enabled or disabled. Calls by id go through Find to the first matching group and
 * do nothing if there is none. The group then passes the action to each of its components,
 * skipping handles whose component is gone. For actions that start or rewind tweens the order
 * depends on each component's isFrom flag; the others follow list order.
 */
#include "ui/widgets/TweenGroupPlayer.h"

#include "engine/SceneObject.h"

namespace client {

using Action = TweenGroup::ActionType;

void TweenGroup::DeclareFields(engine::RecordFieldList<TweenGroup>& f) {
  f.Add("ID", &TweenGroup::ID)
      .Add("onEnableBehaviour", &TweenGroup::onEnableBehaviour)
      .Add("onDisableBehaviour", &TweenGroup::onDisableBehaviour)
      .Add("AllComps", &TweenGroup::AllComps);
}

// Starting and rewinding actions take two passes, components with isFrom unset first and those
// with it set second, keeping list order within each pass. With A (from), B (to) and C (from) the
// order is B, A, C. Pausing, killing and destroying need no such order and take one pass.
void TweenGroup::Play(ActionType action) {
  const auto twoPasses = [this](const auto& single) {
    for (const bool fromPass : {false, true}) {
      for (const auto& handle : AllComps) {
        TweenAnimation* comp = handle.Get();
        if (comp != nullptr && comp->isFrom == fromPass) single(*comp);
      }
    }
  };
  const auto onePass = [this](const auto& single) {
    for (const auto& handle : AllComps) {
      if (TweenAnimation* comp = handle.Get()) single(*comp);
    }
  };
  switch (action) {
    case Action::Play: twoPasses([](TweenAnimation& c) { c.SinglePlay(); }); break;
    case Action::PlayOnce: twoPasses([](TweenAnimation& c) { c.SinglePlayOnce(); }); break;
    case Action::PlayForward: twoPasses([](TweenAnimation& c) { c.SingleDirectional(true); }); break;
    case Action::PlayBackward: twoPasses([](TweenAnimation& c) { c.SingleDirectional(false); }); break;
    case Action::Restart: twoPasses([](TweenAnimation& c) { c.SingleRestart(false); }); break;
    case Action::Rewind: twoPasses([](TweenAnimation& c) { c.SingleRewind(); }); break;
    case Action::Pause: onePass([](TweenAnimation& c) { c.SinglePause(); }); break;
    case Action::Kill: onePass([](TweenAnimation& c) { c.SingleKill(false, false); }); break;
    case Action::SmartKill: onePass([](TweenAnimation& c) { c.SingleKill(false, true); }); break;
    case Action::KillAndComplete: onePass([](TweenAnimation& c) { c.SingleKill(true, false); }); break;
    case Action::DestroyGameObject: onePass([](TweenAnimation& c) { c.SingleDestroyObj(); }); break;
    // Any other action leaves the group untouched.
    default: break;
  }
}

// Unlike Play with PlayBackward, which handles isFrom components last, this reverses the passes
// with the direction.
void TweenGroup::PlayDirectional(bool forward) {
  for (const bool firstPass : {true, false}) {
    for (const auto& handle : AllComps) {
      TweenAnimation* comp = handle.Get();
      if (comp == nullptr) continue;
      // Forward, the first pass takes components with isFrom unset; backward, it takes those with
      // it set. The second pass takes the rest, so each component runs exactly once.
      if ((comp->isFrom != forward) == firstPass) comp->SingleDirectional(forward);
    }
  }
}

void TweenGroup::GoToStartPos() {
  for (const auto& handle : AllComps) {
    if (TweenAnimation* comp = handle.Get()) comp->GoToStartPos();
  }
}

void TweenGroup::GoToEndPos() {
  for (const auto& handle : AllComps) {
    if (TweenAnimation* comp = handle.Get()) comp->GoToEndPos();
  }
}

void TweenGroupPlayer::DeclareFields(engine::FieldList<TweenGroupPlayer>& fields) {
  fields.Add("AllGroups", &TweenGroupPlayer::AllGroups);
}

// Exact, case-sensitive match. If two groups share an id, the earlier one wins and the later
// cannot be reached by id. Returns -1 when none matches.
int TweenGroupPlayer::FindGroup(const std::string& groupId) const {
  for (std::size_t i = 0; i < AllGroups.size(); ++i) {
    if (AllGroups[i].ID == groupId) return static_cast<int>(i);
  }
  return -1;
}

// The pointer refers into AllGroups itself, so use it at once rather than storing it.
TweenGroup* TweenGroupPlayer::Find(const std::string& groupId) {
  const int index = FindGroup(groupId);
  return index >= 0 ? &AllGroups[static_cast<std::size_t>(index)] : nullptr;
}

void TweenGroupPlayer::Act(const std::string& groupId, Action action) {
  if (TweenGroup* group = Find(groupId)) group->Play(action);
}

void TweenGroupPlayer::PlayDirectional(const std::string& groupId, bool forward) {
  if (TweenGroup* group = Find(groupId)) group->PlayDirectional(forward);
}

void TweenGroupPlayer::GoToStartPos(const std::string& groupId) {
  if (TweenGroup* group = Find(groupId)) group->GoToStartPos();
}

void TweenGroupPlayer::GoToEndPos(const std::string& groupId) {
  if (TweenGroup* group = Find(groupId)) group->GoToEndPos();
}

// Gathers the components into a temporary group so that Play's ordering applies across all of
// them; AllGroups is neither read nor changed. The id merely labels that group, as Play does not
// look at it.
void TweenGroupPlayer::FindAndDo(const std::string& groupId, Action action) {
  // Every tween under the player answers, whatever group or id it was authored with.
  std::vector<engine::Handle<TweenAnimation>> all;
  for (TweenAnimation* comp : GetSceneObject().GetComponentsInChildren<TweenAnimation>(true)) all.emplace_back(comp);
  TweenGroup temporary(groupId, std::move(all));
  temporary.Play(action);
}

// Groups start in list order, and one whose setting is not listed here stays as it is.
void TweenGroupPlayer::OnEnable() {
  // Indexed: a group's action may run scripts that change the list.
  for (std::size_t i = 0; i < AllGroups.size(); ++i) {
    switch (AllGroups[i].onEnableBehaviour) {
      case OnEnableBehaviour_My::Play: AllGroups[i].Play(Action::Play); break;
      case OnEnableBehaviour_My::Restart: AllGroups[i].Play(Action::Restart); break;
      case OnEnableBehaviour_My::PlayForward: AllGroups[i].Play(Action::PlayForward); break;
      default: break;
    }
  }
}

// Walks by index and rereads the size for the same reason as OnEnable. PlayBackward goes through
// Play here, so components with isFrom unset still come first.
void TweenGroupPlayer::OnDisable() {
  for (std::size_t i = 0; i < AllGroups.size(); ++i) {
    switch (AllGroups[i].onDisableBehaviour) {
      case OnDisableBehaviour_My::Pause: AllGroups[i].Play(Action::Pause); break;
      case OnDisableBehaviour_My::Rewind: AllGroups[i].Play(Action::Rewind); break;
      case OnDisableBehaviour_My::Kill: AllGroups[i].Play(Action::Kill); break;
      case OnDisableBehaviour_My::PlayBackward: AllGroups[i].Play(Action::PlayBackward); break;
      default: break;
    }
  }
}

}  // namespace client
