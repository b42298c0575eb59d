// Builds the game's bundles from a source folder: one sub-folder per bundle, each described by its
// "bundle.json", into the bundle files, the path map "PATHID.dat" ("bundleName,assetPath" lines),
// the dependency list "result.json" and, on request, the manifest bundle named after the platform.
//
//   <source>/<bundle name>/bundle.json
//     { "dependencies": ["common"],
//       "assets": [ { "path": "Assets/Outputs/Interfaces/Panel_Login", "kind": "template",
//                     "file": "Panel_Login.json" } ] }
// Kinds are those of engine/bundles/AssetKind.h. A "texture" file is JSON
// {"format": "RGBA32" | "RGB24" | "Alpha8", "width": w, "height": h, "pixels": "<hex bytes>"};
// "material", "animation", "audio", "mesh", "lightmap" (engine/bundles/LightMapAsset.h) and "cubemap"
// (engine/bundles/Cubemap.h: {"format", "size", "faces": six hex strings}) files
// are their payload JSON; a "data" file is {"type": name, "record": {...}}, checked here for that
// shape only (its fields are the game's record type's); "text" and "template"
// files are taken as they are. Bundle names are lower-cased, as the game looks them up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bundlebuilder {

struct BuildOptions {
    std::filesystem::path source;
    std::filesystem::path output;
    // Name of the manifest bundle to write ("Windows"); empty writes none.
    std::string manifestName;
    bool writeResultJson = true;
};

struct BuiltBundle {
    std::string name;
    std::vector<std::string> assetPaths;
    std::vector<std::string> dependencies;  // every bundle needed, direct and indirect
};

// Builds everything; nothing written and `error` set when a source is missing or malformed.
std::optional<std::vector<BuiltBundle>> Build(const BuildOptions& options, std::string& error);

}  // namespace bundlebuilder
