// The rest of the timeline package's item kinds: no track runs them and no step of theirs is used
// in this game, but the cut-scene assets carry them, so each is a component type of its own name
// and family with its revert modes, and those that change the actor's transform or active state
// have that state saved when a cut-scene starts and put back when it is stopped.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace client::Storyreel {

enum class InertFamily { ActorEvent, ActorAction, GlobalEvent, GlobalAction };
// What the kind's revert record saves of each actor.
enum class InertRecord { None, Active, Rotation, Scale };

struct InertKind {
  std::string_view name;
  InertFamily family;
  InertRecord record;
};

// The kinds, one row each.
std::span<const InertKind> InertKinds();

void RegisterCutsceneInertTypes();

}  // namespace client::Storyreel
