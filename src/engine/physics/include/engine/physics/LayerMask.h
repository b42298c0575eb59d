// The named layers of the game's project: which number each layer name stands for, and masks of
// layers by name. Scene objects carry a layer number; casts and overlaps take a mask of layers.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace engine {

struct LayerDefinition {
    int number;
    std::string_view name;
};

class LayerMask {
public:
    // Every named layer of the project, one row per layer.
    static std::span<const LayerDefinition> Definitions();

    // The layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer number, or "" when the number is unnamed or outside 0-31.
    static std::string_view LayerToName(int layer);
    // The mask holding every named layer of the list; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(std::span<const std::string_view> names);
    // The mask of a single layer number (0 outside 0-31).
    static int MaskOf(int layer);
    static bool Contains(int mask, int layer);
};

// A mask that holds every layer.
inline constexpr int kAllLayers = -1;

}  // namespace engine
