/*
 * Reads and writes the bundle container: a header, an index of named assets, then the payloads
 * back to back. Encode builds the whole file in memory. Open loads only the header and index,
 * checking each entry's kind and range. Payload bytes stay on disk until ReadPayload fetches one
 * entry from the path Open remembered and compares its CRC, so a damaged payload is noticed there
 * and not in Open. The Put helpers and IndexReader have to agree on field order and widths.
 */
#include "engine/bundles/BundleFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

#include <zlib.h>

#include "engine/LittleEndian.h"

namespace engine {
namespace {

// Low byte first, to match LoadLittleEndian on the reading side: 0x1234 is stored as 34 12.
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutString(std::string& out, std::string_view text) {
    // Names are short; a longer one is cut rather than corrupting the index.
    const std::string_view kept = text.substr(0, std::numeric_limits<uint16_t>::max());
    PutU16(out, static_cast<uint16_t>(kept.size()));
    out.append(kept);
}

// The running value is carried from part to part, so 2.5 GiB goes in as 1, 1 and 0.5 GiB with the
// same result as one pass. Empty input gives 0.
uint32_t Crc(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; payloads beyond that size are fed in parts.
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t part = std::min<size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), static_cast<uInt>(part));
        done += part;
    }
    return static_cast<uint32_t>(crc);
}

// Reads little-endian values from the index; every read checks the bytes left.
class IndexReader {
public:
    // Keeps only a view, so the index string has to outlive the reader.
    explicit IndexReader(std::string_view bytes) : bytes_(bytes) {}
    bool U8(uint8_t& v) { return Take(1, [&](const unsigned char* p) { v = p[0]; }); }
    bool U16(uint16_t& v) { return Take(2, [&](const unsigned char* p) { v = client::LoadLittleEndian<uint16_t>(p); }); }
    bool U32(uint32_t& v) { return Take(4, [&](const unsigned char* p) { v = client::LoadLittleEndian<uint32_t>(p); }); }
    bool U64(uint64_t& v) { return Take(8, [&](const unsigned char* p) { v = client::LoadLittleEndian<uint64_t>(p); }); }
    bool String(std::string& v) {
        uint16_t length = 0;
        // The two length bytes are already consumed when this fails, which leaves the reader out
        // of step; Open therefore gives up on the whole file.
        if (!U16(length) || bytes_.size() - at_ < length) return false;
        v.assign(bytes_.substr(at_, length));
        at_ += length;
        return true;
    }

private:
    template <class F>
    bool Take(size_t n, F&& f) {
        // at_ never passes the end, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < n) return false;
        f(reinterpret_cast<const unsigned char*>(bytes_.data() + at_));
        at_ += n;
        return true;
    }
    std::string_view bytes_;
    size_t at_ = 0;
};

uint32_t ReadU32(const char* p) { return client::LoadLittleEndian<uint32_t>(p); }

}  // namespace

std::optional<BundleFile> BundleFile::Open(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::error_code sizeError;
    const uint64_t fileSize = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = "cannot read the size of " + path.string();
        return std::nullopt;
    }
    char header[kHeaderSize];
    if (!in.read(header, kHeaderSize)) {
        error = path.string() + " is too short for a bundle";
        return std::nullopt;
    }
    if (std::memcmp(header, kMagic, 4) != 0) {
        error = path.string() + " is not a bundle file";
        return std::nullopt;
    }
    BundleFile file;
    file.path_ = path;
    file.version_ = ReadU32(header + 4);
    if (file.version_ != kVersion) {
        error = path.string() + ": unsupported bundle version " + std::to_string(file.version_);
        return std::nullopt;
    }
    const uint32_t indexLength = ReadU32(header + 12);
    // Tested before the index is allocated, so a damaged length cannot ask for more memory than
    // the file's own size.
    if (indexLength > fileSize - kHeaderSize) {
        error = path.string() + ": truncated bundle index";
        return std::nullopt;
    }
    std::string index(indexLength, '\0');
    if (!in.read(index.data(), indexLength)) {
        error = path.string() + ": truncated bundle index";
        return std::nullopt;
    }
    file.payloadStart_ = kHeaderSize + indexLength;
    const uint64_t payloadBytes = fileSize - file.payloadStart_;

    IndexReader reader(index);
    uint32_t count = 0;
    if (!reader.String(file.bundleName_) || !reader.U32(count)) {
        error = path.string() + ": bad bundle index";
        return std::nullopt;
    }
    // Each entry takes at least 23 bytes of the index, which bounds what a damaged count can reserve.
    const size_t plausible = std::min<size_t>(count, index.size() / 23);
    // The 23 is 2 for the length of an empty name, 1 for the kind, 8 each for offset and length,
    // and 4 for the CRC. A 230-byte index thus reserves at most 10 entries, whatever count claims.
    file.entries_.reserve(plausible);
    file.byName_.reserve(plausible);
    for (uint32_t i = 0; i < count; ++i) {
        BundleEntry entry;
        uint8_t kind = 0;
        if (!reader.String(entry.name) || !reader.U8(kind) || !reader.U64(entry.offset) ||
            !reader.U64(entry.length) || !reader.U32(entry.crc)) {
            error = path.string() + ": bad bundle index";
            return std::nullopt;
        }
        entry.kind = static_cast<AssetKind>(kind);
        // The cast accepts any byte, so the name table decides which kinds exist. A new kind needs
        // a row there before bundles containing it will open.
        if (AssetKindName(entry.kind) == "unknown") {
            error = path.string() + ": asset " + entry.name + " has unknown kind " + std::to_string(kind);
            return std::nullopt;
        }
        // Written without offset + length, which could wrap for damaged values. With 100 payload
        // bytes, offset 90 and length 20 fail because 20 exceeds the 10 left.
        if (entry.offset > payloadBytes || entry.length > payloadBytes - entry.offset) {
            error = path.string() + ": asset " + entry.name + " lies outside the file";
            return std::nullopt;
        }
        // The first entry of a name is the one loaded, as the index is written in order.
        file.byName_.emplace(entry.name, file.entries_.size());
        // Pushed after the emplace, which used size() as this entry's position. Repeated names
        // stay in entries_, but Find reaches only the first.
        file.entries_.push_back(std::move(entry));
    }
    return file;
}

// The result points into entries_, so it must not outlive this BundleFile.
const BundleEntry* BundleFile::Find(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::optional<std::string> BundleFile::ReadPayload(const BundleEntry& entry, std::string& error) const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        error = "cannot open " + path_.string();
        return std::nullopt;
    }
    std::string bytes(entry.length, '\0');
    // Offsets count from the first payload byte: with payloadStart_ at 100, an offset of 20 seeks
    // to byte 120.
    in.seekg(static_cast<std::streamoff>(payloadStart_ + entry.offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(entry.length))) {
        error = path_.string() + ": asset " + entry.name + " is truncated";
        return std::nullopt;
    }
    if (Crc(bytes) != entry.crc) {
        error = path_.string() + ": asset " + entry.name + " fails its check";
        return std::nullopt;
    }
    return bytes;
}

std::string BundleFile::Encode(std::string_view bundleName, const std::vector<BundleSource>& assets) {
    std::string index;
    PutString(index, bundleName);
    PutU32(index, static_cast<uint32_t>(assets.size()));
    std::string payloads;
    for (const BundleSource& asset : assets) {
        PutString(index, asset.name);
        index.push_back(static_cast<char>(asset.kind));
        // The size before appending is this payload's offset, so payloads of 10 and 5 bytes get
        // offsets 0 and 10. Appending first would shift every entry.
        PutU64(index, payloads.size());
        PutU64(index, asset.payload.size());
        PutU32(index, Crc(asset.payload));
        payloads += asset.payload;
    }
    std::string out(kMagic, 4);
    PutU32(out, kVersion);
    // Open does not look at this word, but it keeps the index length at byte 12, where Open reads
    // it.
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(index.size()));
    out += index;
    out += payloads;
    return out;
}

}  // namespace engine
