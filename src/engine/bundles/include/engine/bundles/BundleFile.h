// The bundle file: the container that carries a group of named assets for the game (panels, models,
// materials, textures, clips, texts) and is opened as a whole by the asset bundle facility.
//
// Layout, version 1, all integers little-endian:
//   header (16 bytes)  "NBND" | uint32 version (1) | uint32 flags (0) | uint32 indexLength
//   index              string bundleName | uint32 entryCount | entryCount x entry
//     entry            string name | uint8 kind (AssetKind) | uint64 offset | uint64 length | uint32 crc32
//   payloads           from byte 16 + indexLength; each entry's bytes at that start + offset
//   string             uint16 byte length | UTF-8 bytes
// The index is read on its own, so opening a bundle never reads its payloads; a payload is read
// when its asset is loaded and checked against its CRC-32 (zlib's).
//
// Payloads by kind:
//   Text, Template   the text itself (a template is the engine's JSON object template)
//   Texture          uint32 format (TextureFormat) | uint32 width | uint32 height | pixel bytes
//   Material         JSON {"shader": s, "properties": {name: number | [x,y,z,w] | "texture name"},
//                          "keywords": [s, ...]}
//   AnimationClip,
//   AudioClip        JSON {"length": seconds}
//   Mesh             JSON {"vertices": [[x,y,z], ...], "triangles": [i, ...]}
//   Shader           JSON {"passCount": n (1..64, default 1), "renderQueue": q (default 2000)}
//   ShaderVariantCollection JSON {"variants": n}
//   Data             JSON {"type": registered record type, "record": {field: value, ...}}
//                    (engine/bundles/DataAsset.h)
//   Manifest         JSON {"bundles": [{"name": s, "dependencies": [s, ...]}, ...]} (every
//                    dependency of a bundle, direct and indirect)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bundles/AssetKind.h"

namespace engine {

struct BundleEntry {
    std::string name;
    AssetKind kind = AssetKind::Text;
    uint64_t offset = 0;
    uint64_t length = 0;
    uint32_t crc = 0;
};

// One asset to write into a new bundle file.
struct BundleSource {
    std::string name;
    AssetKind kind = AssetKind::Text;
    std::string payload;
};

class BundleFile {
public:
    static constexpr char kMagic[4] = {'N', 'B', 'N', 'D'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;

    // Reads the header and the index only; nothing (and `error` set) for a missing, truncated or
    // foreign file, or one whose entries point outside it.
    static std::optional<BundleFile> Open(const std::filesystem::path& path, std::string& error);
    // The bytes of a whole bundle file holding `assets` in order.
    static std::string Encode(std::string_view bundleName, const std::vector<BundleSource>& assets);

    const std::filesystem::path& Path() const { return path_; }
    uint32_t Version() const { return version_; }
    const std::string& BundleName() const { return bundleName_; }
    const std::vector<BundleEntry>& Entries() const { return entries_; }
    const BundleEntry* Find(std::string_view name) const;

    // The payload of one entry, read from the file now; nothing (and `error` set) when the file
    // changed, shrank or the bytes fail their check.
    std::optional<std::string> ReadPayload(const BundleEntry& entry, std::string& error) const;

private:
    std::filesystem::path path_;
    uint32_t version_ = 0;
    std::string bundleName_;
    std::vector<BundleEntry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    uint64_t payloadStart_ = 0;
};

}  // namespace engine
