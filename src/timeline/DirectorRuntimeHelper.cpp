/*
 * Holds the fixed rules for which track kinds a group kind may hold and which item kinds a track
 * kind may hold. The rules are tables of names, so they can list kinds without needing their
 * classes. Callers can take the names directly, or pass a component type id, which is turned into
 * its name, looked up, and resolved through the registry into the ids of the listed kinds.
 */
#include "timeline/DirectorRuntimeHelper.h"

#include <array>

#include "engine/ComponentTypeRegistry.h"

namespace client::Storyreel {

namespace {

using namespace std::string_view_literals;

constexpr std::array kDirectorTracks{"GlobalItemTrack"sv, "ShotTrack"sv};
constexpr std::array kActorTracks{"ActorItemTrack"sv, "CurveTrack"sv};
constexpr std::array kMultiActorTracks{"ActorItemTrack"sv, "MultiCurveTrack"sv};

constexpr std::array kGlobalItems{"FadeFromBlack"sv, "FadeToBlack"sv};
constexpr std::array kShotItems{"StoryreelShot"sv};
constexpr std::array kActorItems{"PlayAnimationEvent"sv, "EnableGameObject"sv,       "DisableGameObject"sv,
                                 "PlayParticleSystemEvent"sv, "StopParticleSystemEvent"sv, "SetParent"sv,
                                 "SetPositionEvent"sv, "SetSkipEvent"sv,            "SetStopEvent"sv,
                                 "TextBubbleEvent"sv,  "TextDegenerationEvent"sv,   "TextGenerationEvent"sv};
constexpr std::array kCurveItems{"StoryreelActorClipCurve"sv};
constexpr std::array kMultiCurveItems{"StoryreelMultiActorCurveClip"sv};

// The span points into one of the constant arrays above, which live as long as the program, so the
// spans handed to callers stay valid.
struct Row {
  std::string_view kind;
  std::span<const std::string_view> holds;
};

constexpr std::array kGroupRows{Row{"TrackGroup", kDirectorTracks}, Row{"DirectorGroup", kDirectorTracks},
                                Row{"ActorTrackGroup", kActorTracks}, Row{"MultiActorTrackGroup", kMultiActorTracks}};
constexpr std::array kTrackRows{Row{"GlobalItemTrack", kGlobalItems}, Row{"ShotTrack", kShotItems},
                                Row{"ActorItemTrack", kActorItems}, Row{"CurveTrack", kCurveItems},
                                Row{"MultiCurveTrack", kMultiCurveItems}};

// The name must match exactly, including case. An unknown kind gives an empty span, which callers
// see as a kind that holds nothing.
template <size_t N>
std::span<const std::string_view> Lookup(const std::array<Row, N>& rows, std::string_view kind) {
  for (const Row& row : rows) {
    if (row.kind == kind) return row.holds;
  }
  return {};
}

// Replaces the contents of the output list and keeps the table's order. Names without a registered
// type are left out: for ActorTrackGroup with only CurveTrack registered, the list ends up with
// one id, not two.
void Resolve(std::span<const std::string_view> names, std::vector<engine::ComponentTypeId>& into) {
  into.clear();
  const engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  for (const std::string_view name : names) {
    const engine::ComponentTypeId id = registry.Find(name);
    if (id != engine::kNoComponentType) into.push_back(id);
  }
}

}  // namespace

std::span<const std::string_view> DirectorRuntimeHelper::TrackKindsOf(std::string_view groupKind) {
  return Lookup(kGroupRows, groupKind);
}

std::span<const std::string_view> DirectorRuntimeHelper::ItemKindsOf(std::string_view trackKind) {
  return Lookup(kTrackRows, trackKind);
}

void DirectorRuntimeHelper::ResolveTrackKinds(engine::ComponentTypeId groupKind, std::vector<engine::ComponentTypeId>& into) {
  Resolve(TrackKindsOf(engine::ComponentTypeRegistry::Instance().Name(groupKind)), into);
}

void DirectorRuntimeHelper::ResolveItemKinds(engine::ComponentTypeId trackKind, std::vector<engine::ComponentTypeId>& into) {
  Resolve(ItemKindsOf(engine::ComponentTypeRegistry::Instance().Name(trackKind)), into);
}

}  // namespace client::Storyreel
