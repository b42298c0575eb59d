/*
 * Holds the process-wide ordered list of sorting layers and answers lookups between id, name and
 * position. Loading builds a new list aside and replaces the shared one once every entry has been
 * accepted, so a failed load leaves the old list in use. "Default" is at position 0 after
 * start-up, a reset or a successful load, and ValueOf falls back to that position.
 */
#include "engine/ui/SortingLayers.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine::ui {
namespace {

std::vector<SortingLayer>& List() {
    static std::vector<SortingLayer> layers{{0, "Default"}};
    return layers;
}

}  // namespace

const std::vector<SortingLayer>& SortingLayers::All() { return List(); }

void SortingLayers::Reset() { List() = {{0, "Default"}}; }

bool SortingLayers::LoadFromText(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value, which fails the array
    // test below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        Log::Error("SortingLayers: not a JSON array of layers");
        return false;
    }
    std::vector<SortingLayer> layers;
    for (size_t i = 0; i < json.size(); ++i) {
        const auto& entry = json[i];
        SortingLayer layer;
        if (entry.is_string()) {
            // A bare name takes its index as id: ["Default", "UI"] gives ids 0 and 1.
            layer = {static_cast<int>(i), entry.get<std::string>()};
        } else if (entry.is_object() && entry.value("name", nlohmann::json()).is_string() &&
                   entry.value("id", nlohmann::json()).is_number_integer()) {
            layer = {entry["id"].get<int>(), entry["name"].get<std::string>()};
        } else {
            Log::Error("SortingLayers: entry " + std::to_string(i) + " is neither a name nor a {name, id} record");
            return false;
        }
        layers.push_back(std::move(layer));
    }
    if (layers.empty() || layers.front().name != "Default") {
        // The default layer is where every canvas without a layer draws; it cannot be missing.
        Log::Warning("SortingLayers: \"Default\" is not the first layer; it is put first");
        // A "Default" found further down is removed first, so the list does not end up with two.
        std::erase_if(layers, [](const SortingLayer& l) { return l.name == "Default"; });
        layers.insert(layers.begin(), SortingLayer{0, "Default"});
    }
    List() = std::move(layers);
    return true;
}

// Without the resource the current list stays in place.
void SortingLayers::LoadFrom(const Resources& resources) {
    if (const auto text = resources.LoadText("SortingLayers")) LoadFromText(*text);
}

// Returns the position in the list, not the id: with ids 0, 7 and 3 in that order, id 3 has value
// 2. An unknown id gives 0, the position of "Default".
int SortingLayers::ValueOf(int id) {
    const auto& layers = List();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == id) return static_cast<int>(i);
    }
    return 0;
}

std::string SortingLayers::NameOf(int id) {
    for (const auto& layer : List()) {
        if (layer.id == id) return layer.name;
    }
    return {};
}

// An unknown name gives 0, the id the built-in "Default" has.
int SortingLayers::IdOf(std::string_view name) {
    for (const auto& layer : List()) {
        if (layer.name == name) return layer.id;
    }
    return 0;
}

}  // namespace engine::ui
