/*
 * Turns a folder of bundle descriptions into encoded bundle files, a path map, an optional
 * dependency list and an optional manifest bundle. Build first reads and checks the source folders
 * in memory, then the names and dependencies across bundles, and creates the output folder after
 * that. Dependencies are resolved through a map of pointers into the list of sources, so that list
 * must not change once the map is filled. Errors travel as an empty result with a message in
 * `error`; exceptions from JSON are caught per folder and turned into the same form.
 */
#include "BundleBuilder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/bundles/AssetCodec.h"
#include "engine/bundles/BundleFile.h"
#include "engine/bundles/DataAsset.h"

namespace bundlebuilder {
namespace {

struct SourceBundle {
    std::string name;
    std::vector<std::string> directDependencies;
    std::vector<engine::BundleSource> assets;
};

// Empty result means the file could not be opened; an empty file gives an empty string, so the two
// cases stay apart.
std::optional<std::string> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> TexturePayload(const std::string& source, std::string& error) {
    // Malformed JSON throws here instead of setting `error`; the catch in ReadBundleFolder turns
    // it into a message.
    return engine::AssetCodec::TexturePayloadFromJson(nlohmann::json::parse(source), error);
}

// Reads one bundle folder completely or fails at the first bad asset, with `error` naming the
// bundle, file or folder concerned.
std::optional<SourceBundle> ReadBundleFolder(const std::filesystem::path& folder, std::string& error) {
    SourceBundle bundle;
    bundle.name = Lower(folder.filename().string());
    const std::optional<std::string> description = ReadAll(folder / "bundle.json");
    if (!description) {
        error = (folder / "bundle.json").string() + " is missing";
        return std::nullopt;
    }
    // Covers bad JSON, missing keys and values of the wrong type, which the JSON library reports
    // by throwing.
    try {
        const nlohmann::json json = nlohmann::json::parse(*description);
        // "dependencies" may be left out and then counts as empty, while "assets" is read with
        // at() and must be there.
        for (const auto& dependency : json.value("dependencies", nlohmann::json::array())) {
            bundle.directDependencies.push_back(Lower(dependency.get<std::string>()));
        }
        std::set<std::string> paths;
        for (const auto& asset : json.at("assets")) {
            engine::BundleSource source;
            source.name = asset.at("path").get<std::string>();
            // Paths end up in PATHID.dat as "bundle,path" lines. A comma or line end inside a path
            // would split that line in the wrong place.
            if (source.name.empty() || source.name.find_first_of(",\r\n") != std::string::npos) {
                error = bundle.name + ": asset path \"" + source.name + "\" is empty or holds a comma or line end";
                return std::nullopt;
            }
            // insert reports whether the path was new. The comparison is exact, so two paths that
            // differ in case count as different.
            if (!paths.insert(source.name).second) {
                error = bundle.name + ": asset path " + source.name + " appears twice";
                return std::nullopt;
            }
            const std::string kindName = asset.at("kind").get<std::string>();
            const std::optional<engine::AssetKind> kind = engine::AssetKindFromName(kindName);
            // The manifest kind is known to the engine but refused in a source folder, because
            // Build writes the manifest itself.
            if (!kind || *kind == engine::AssetKind::Manifest) {
                error = bundle.name + ": " + source.name + " has the unknown kind " + kindName;
                return std::nullopt;
            }
            source.kind = *kind;
            const std::filesystem::path file = folder / asset.at("file").get<std::string>();
            const std::optional<std::string> content = ReadAll(file);
            if (!content) {
                error = file.string() + " is missing";
                return std::nullopt;
            }
            if (source.kind == engine::AssetKind::Texture) {
                std::optional<std::string> payload = TexturePayload(*content, error);
                if (!payload) {
                    // The right side is put together before the assignment, so the decoder's
                    // message is kept behind the file name.
                    error = file.string() + ": " + error;
                    return std::nullopt;
                }
                source.payload = std::move(*payload);
            } else {
                source.payload = *content;
            }
            // Every asset is decoded once here, so a bad source fails the build, not the game. The
            // record types of data assets belong to the game, which this tool does not link: their
            // fields are checked when the game loads them.
            if (source.kind == engine::AssetKind::Data) {
                std::string shapeError;
                // The parse can throw as well, in which case the outer catch reports the folder
                // instead of the file.
                if (!engine::DataAssetTypes::CheckShape(source.name, nlohmann::json::parse(source.payload), shapeError)) {
                    error = file.string() + ": " + shapeError;
                    return std::nullopt;
                }
                bundle.assets.push_back(std::move(source));
                continue;
            }
            // A stand-alone entry describing just this payload, so it can be decoded before a
            // bundle exists. The decoded object is dropped; what counts is whether it came out
            // null.
            const engine::BundleEntry probe{source.name, source.kind, 0, source.payload.size(), 0};
            std::string decodeError;
            if (engine::AssetCodec::Decode(probe, source.payload, decodeError) == nullptr) {
                error = file.string() + ": " + decodeError;
                return std::nullopt;
            }
            bundle.assets.push_back(std::move(source));
        }
    } catch (const std::exception& e) {
        error = folder.string() + ": " + e.what();
        return std::nullopt;
    }
    return bundle;
}

// Every bundle `name` needs, in the order they are first met going depth first through the lists.
std::vector<std::string> AllDependencies(const std::string& name, const std::map<std::string, const SourceBundle*>& byName) {
    std::vector<std::string> order;
    // Starting with the bundle itself means a cycle such as a, b, a ends, and no bundle is listed
    // as its own dependency.
    std::set<std::string> seen{name};
    // Pushed in reverse so that the first dependency is popped first. If a needs b and c, and b
    // needs d and c, the stack goes from c, b to c, c, d, and the order becomes b, d, c.
    std::vector<std::string> stack(byName.at(name)->directDependencies.rbegin(),
                                   byName.at(name)->directDependencies.rend());
    while (!stack.empty()) {
        const std::string next = stack.back();
        stack.pop_back();
        // A name is marked when popped, not when pushed, so it may wait on the stack twice; the
        // second one is skipped here.
        if (!seen.insert(next).second) continue;
        order.push_back(next);
        // at() would throw for an unknown name, so Build checks the dependencies of each bundle
        // before calling this.
        const auto& direct = byName.at(next)->directDependencies;
        stack.insert(stack.end(), direct.rbegin(), direct.rend());
    }
    return order;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check serves both steps: a failed open leaves the stream in a failed state and the write
    // then does nothing.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string HashText(const std::string& bytes) {
    // A short content hash for the dependency list; FNV-1a is enough to tell builds apart.
    uint64_t h = 1469598103934665603ull;
    // Bytes are read as unsigned, so those above 127 do not spread sign bits into the hash. The
    // product wraps modulo 2^64, which is well defined for unsigned numbers.
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    std::ostringstream text;
    // Written without leading zeros, so the text can be shorter than 16 digits.
    text << std::hex << h;
    return text.str();
}

}  // namespace

std::optional<std::vector<BuiltBundle>> Build(const BuildOptions& options, std::string& error) {
    std::vector<std::filesystem::path> folders;
    std::error_code listError;
    // With the error code a folder that cannot be opened gives an empty loop instead of an
    // exception; the check after the loop reports it.
    for (const auto& item : std::filesystem::directory_iterator(options.source, listError)) {
        if (item.is_directory()) folders.push_back(item.path());
    }
    if (listError) {
        error = "cannot list " + options.source.string();
        return std::nullopt;
    }
    // In the order of the bundle names, which are lower-cased.
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
        return Lower(a.filename().string()) < Lower(b.filename().string());
    });

    std::vector<SourceBundle> sources;
    for (const auto& folder : folders) {
        std::optional<SourceBundle> bundle = ReadBundleFolder(folder, error);
        if (!bundle) return std::nullopt;
        sources.push_back(std::move(*bundle));
    }
    // Holds pointers into `sources`, so this may be filled only after the last push_back, which
    // could move the elements.
    std::map<std::string, const SourceBundle*> byName;
    for (const SourceBundle& bundle : sources) {
        // Names are lower-cased by now, so folders "Common" and "common" on a case-sensitive file
        // system meet here.
        if (!byName.emplace(bundle.name, &bundle).second) {
            error = "two bundle folders are named " + bundle.name;
            return std::nullopt;
        }
    }
    for (const SourceBundle& bundle : sources) {
        for (const std::string& dependency : bundle.directDependencies) {
            // Guarantees that the lookups in AllDependencies succeed.
            if (!byName.contains(dependency)) {
                error = bundle.name + " needs the unknown bundle " + dependency;
                return std::nullopt;
            }
        }
    }
    // Compared in lower case, so a folder "windows" clashes with the manifest "Windows". On a file
    // system that ignores case, the manifest would overwrite that bundle.
    if (!options.manifestName.empty() && byName.contains(Lower(options.manifestName))) {
        error = "a bundle folder has the manifest's name " + options.manifestName;
        return std::nullopt;
    }

    // The checks of the sources lie above this line, so a malformed source leaves the output
    // folder untouched. A write that fails further down can leave earlier files behind.
    std::filesystem::create_directories(options.output, listError);
    std::vector<BuiltBundle> built;
    std::string pathIds;
    // Created as arrays, so a source without bundles is written as [] and not as null.
    nlohmann::json builds = nlohmann::json::array();
    nlohmann::json manifestBundles = nlohmann::json::array();
    for (const SourceBundle& bundle : sources) {
        BuiltBundle result{bundle.name, {}, AllDependencies(bundle.name, byName)};
        for (const auto& asset : bundle.assets) {
            result.assetPaths.push_back(asset.name);
            pathIds += bundle.name + "," + asset.name + "\n";
        }
        const std::string bytes = engine::BundleFile::Encode(bundle.name, bundle.assets);
        if (!WriteFile(options.output / bundle.name, bytes, error)) return std::nullopt;
        // `result` is still read here and on the next line, so it is moved into `built` only
        // afterwards.
        builds.push_back({{"assetBundleName", bundle.name}, {"dependency", result.dependencies}, {"hash", HashText(bytes)}});
        manifestBundles.push_back({{"name", bundle.name}, {"dependencies", result.dependencies}});
        built.push_back(std::move(result));
    }
    if (!WriteFile(options.output / "PATHID.dat", pathIds, error)) return std::nullopt;
    if (options.writeResultJson) {
        // generic_string writes forward slashes on Windows too.
        const nlohmann::json job{{"output", options.output.generic_string()}, {"builds", builds}};
        if (!WriteFile(options.output / "result.json", job.dump(2) + "\n", error)) return std::nullopt;
    }
    if (!options.manifestName.empty()) {
        const nlohmann::json manifest{{"bundles", manifestBundles}};
        // The manifest is itself a bundle with a single asset, which lists the full dependencies
        // of each bundle. Its file keeps the case of `manifestName`, unlike the lower-cased bundle
        // files.
        const std::string bytes = engine::BundleFile::Encode(
            options.manifestName, {{"AssetBundleManifest", engine::AssetKind::Manifest, manifest.dump()}});
        if (!WriteFile(options.output / options.manifestName, bytes, error)) return std::nullopt;
    }
    return built;
}

}  // namespace bundlebuilder
