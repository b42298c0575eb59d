// The project's sorting layers, in drawing order ("Default" first): canvases name a layer by id,
// and draw order compares the layers' places in this list. Read from the packaged resource
// "SortingLayers.json": an array of names (ids 0, 1, ...) or of {"name", "id"} records.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace engine::ui {

struct SortingLayer {
    int id = 0;
    std::string name;
};

class SortingLayers {
public:
    static const std::vector<SortingLayer>& All();
    // Replaces the list from JSON text; a bad text is logged and the list stays as it was.
    static bool LoadFromText(std::string_view json);
    // Loads "SortingLayers" from the resources when it is there; the built-in list otherwise.
    static void LoadFrom(const Resources& resources);
    static void Reset();
    // The place of the layer in drawing order; 0 (the default layer's) for an unknown id.
    static int ValueOf(int id);
    static std::string NameOf(int id);
    // The id of the layer named so, or 0.
    static int IdOf(std::string_view name);
};

}  // namespace engine::ui
