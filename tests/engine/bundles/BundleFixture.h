// Small bundles written by the tests themselves from readable payloads, in a fresh folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bundles/AssetCodec.h"
#include "engine/bundles/BundleFile.h"

namespace bundletest {

inline const char* kPanelTemplate = R"({"name": "Panel_Login", "children": [{"name": "Button"}]})";
// Mixes a number, an array and a string among the properties, so one material covers three value
// shapes.
inline const char* kMaterial =
    R"({"shader": "Standard", "properties": {"_Glossiness": 0.5, "_Color": [1, 0, 0, 1], "_MainTex": "Tex_White"},
        "keywords": ["_EMISSION"]})";

// A bundle holding one asset of every kind a game bundle carries.
inline std::vector<engine::BundleSource> EveryKind() {
    // The template must stay first: the unknown-kind case in BundleFileTest patches the first
    // entry by this name. The texture's 2x1 pixels at four bytes each make 8 bytes, and that
    // length is passed explicitly because the string would otherwise end at its first zero byte.
    return {
        {"Assets/UI/Panel_Login", engine::AssetKind::Template, kPanelTemplate},
        {"Assets/Config/Readme", engine::AssetKind::Text, "line one\nline two"},
        {"Assets/Tex/White", engine::AssetKind::Texture,
         engine::AssetCodec::EncodeTexture(4, 2, 1, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\xFF", 8))},
        {"Assets/Mat/Base", engine::AssetKind::Material, kMaterial},
        {"Assets/Anim/Run", engine::AssetKind::AnimationClip, R"({"length": 1.25})"},
        {"Assets/Sound/Click", engine::AssetKind::AudioClip, R"({"length": 0.5})"},
        {"Assets/Mesh/Quad", engine::AssetKind::Mesh,
         R"({"vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "triangles": [0,1,2,0,2,3]})"},
    };
}

// The name serves both as the file name and as the bundle name encoded inside.
inline std::filesystem::path WriteBundle(const std::filesystem::path& folder, const std::string& name,
                                         const std::vector<engine::BundleSource>& assets) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    const std::string bytes = engine::BundleFile::Encode(name, assets);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Binary mode keeps line endings and zero bytes as they are. A file that cannot be opened gives an
// empty string.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any existing content. The folder must already exist, since a failed open is not
// reported.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bundletest
