#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {

// The layer numbers are a setting of the game's project; layer 8 must stay the ground layer
// that the map-height casts search.
constexpr std::array<LayerDefinition, 25> kLayers{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
    {8, "Terrain"},
    {9, "Buildings"},
    {10, "Background"},
    {11, "Unblockable"},
    {12, "Player"},
    {13, "NPC"},
    {14, "Blockable"},
    {15, "ClientBlockable"},
    {16, "HostPlayer"},
    {17, "Shadow"},
    {18, "Fx"},
    {19, "Reflection"},
    {20, "CameraCollision"},
    {21, "CameraTrans"},
    {22, "Invisible"},
    {23, "Clickable"},
    {24, "CG"},
    {25, "EntityAttached"},
    // What the name-plate camera draws over the world.
    {26, "TopPate"},
    // What a panel's world effects are drawn in, apart from the world's own effects.
    {27, "UIScene"},
}};

}  // namespace

std::span<const LayerDefinition> LayerMask::Definitions() { return kLayers; }

int LayerMask::NameToLayer(std::string_view name) {
    for (const LayerDefinition& row : kLayers) {
        if (row.name == name) return row.number;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    for (const LayerDefinition& row : kLayers) {
        if (row.number == layer) return row.name;
    }
    return {};
}

int LayerMask::GetMask(std::span<const std::string_view> names) {
    int mask = 0;
    for (const std::string_view name : names) mask |= MaskOf(NameToLayer(name));
    return mask;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return GetMask(std::span<const std::string_view>(names.begin(), names.size()));
}

int LayerMask::MaskOf(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

bool LayerMask::Contains(int mask, int layer) { return (mask & MaskOf(layer)) != 0; }

}  // namespace engine
