/*
 * Turns a data asset's JSON into a DataAsset by looking up the decoder stored under its "type"
 * name and handing it the "record" object. A bad shape or an unregistered type returns null with
 * an error naming the asset; beyond that the decoder supplies the result.
 */
#include "engine/bundles/DataAsset.h"

namespace engine {

// Built on first call, so the map is ready even for code running during static initialisation.
std::map<std::string, DataAssetTypes::Decoder>& DataAssetTypes::Decoders() {
    static std::map<std::string, Decoder> decoders;
    return decoders;
}

bool DataAssetTypes::CheckShape(const std::string& assetName, const nlohmann::json& json, std::string& error) {
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string() || json["type"].get<std::string>().empty()) {
        error = "data asset " + assetName + " has no record type name";
        return false;
    }
    if (!json.contains("record") || !json["record"].is_object()) {
        error = "data asset " + assetName + " has no record object";
        return false;
    }
    return true;
}

std::shared_ptr<DataAsset> DataAssetTypes::Decode(const std::string& assetName, const nlohmann::json& json,
                                                  std::string& error) {
    // Has to come first, as the reads of type and record below assume both exist.
    if (!CheckShape(assetName, json, error)) return nullptr;
    const std::string type = json["type"].get<std::string>();
    const auto it = Decoders().find(type);
    if (it == Decoders().end()) {
        error = "data asset " + assetName + " holds the unregistered record type " + type;
        return nullptr;
    }
    return it->second(assetName, type, json["record"], error);
}

}  // namespace engine
