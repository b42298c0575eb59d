// The kind registry: which track kinds a group kind holds and which item kinds a track kind runs.
// Two fixed tables; a lookup is by the exact kind, so a derived kind that the tables do not name
// holds nothing. Kinds are named as registered with the component registry, so an item kind that
// a later library registers is found as soon as it is registered.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/ComponentTypeId.h"

namespace client::Storyreel {

struct DirectorRuntimeHelper {
  static std::span<const std::string_view> TrackKindsOf(std::string_view groupKind);
  static std::span<const std::string_view> ItemKindsOf(std::string_view trackKind);
  // The registered ids of those kinds, in table order; kinds not registered yet are left out.
  static void ResolveTrackKinds(engine::ComponentTypeId groupKind, std::vector<engine::ComponentTypeId>& into);
  static void ResolveItemKinds(engine::ComponentTypeId trackKind, std::vector<engine::ComponentTypeId>& into);
};

}  // namespace client::Storyreel
