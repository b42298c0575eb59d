// The packed resource file: the container in which the game ships its Lua sources, configuration
// and data, and into which the updater writes new versions of them.
//
// All integers are little-endian. A pack is written append-only: a new index is written after the
// data and then switched to by rewriting one of two header slots, so a crash at any point leaves
// the last committed index readable.
//
// Header (offset 0, 128 bytes)
// | Offset | Size | Field                                                           |
// |--------|------|-----------------------------------------------------------------|
// | 0      | 8    | magic "NILOPACK"                                                |
// | 8      | 4    | format version, 1                                               |
// | 12     | 4    | header size, 128                                                |
// | 16     | 40   | index slot 0                                                    |
// | 56     | 40   | index slot 1                                                    |
// | 96     | 32   | reserved, zero                                                  |
//
// Index slot (40 bytes); the valid slot with the higher generation is the live one
// | Offset | Size | Field                                                           |
// |--------|------|-----------------------------------------------------------------|
// | 0      | 8    | generation; 0 marks an empty slot                               |
// | 8      | 8    | index offset in the file                                        |
// | 16     | 8    | index size in bytes                                             |
// | 24     | 4    | CRC-32 of the index bytes                                       |
// | 28     | 4    | entry count                                                     |
// | 32     | 4    | reserved, zero                                                  |
// | 36     | 4    | CRC-32 of slot bytes 0..35                                      |
//
// Index (at the slot's offset)
// | Size | Field                                                                  |
// |------|------------------------------------------------------------------------|
// | 4    | magic "NIDX"                                                           |
// | 4    | entry count                                                            |
// | ...  | entries, each: u64 blob offset, u32 blob size, u16 name length, name   |
// Names are relative, '/'-separated UTF-8 ("Lua/init.lua"), unique, without "." or ".." parts.
//
// Blob (the stored bytes of one entry; also the compressed member form update archives carry)
// | Offset | Size | Field                                                           |
// |--------|------|-----------------------------------------------------------------|
// | 0      | 2    | magic "NZ"                                                      |
// | 2      | 1    | method: 0 stored, 1 zlib, 2 zstd                                |
// | 3      | 1    | reserved, zero                                                  |
// | 4      | 4    | original size                                                   |
// | 8      | 4    | CRC-32 of the original bytes                                    |
// | 12     | ...  | payload (the original bytes, or their zlib or zstd stream)      |
// Every blob and the index lie between the header and the end of the file; a reader refuses a
// pack whose live index or any entry points outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nilo {

enum class PackMethod : std::uint8_t { Stored = 0, Zlib = 1, Zstd = 2 };

struct PackFormat {
  static constexpr char kMagic[8] = {'N', 'I', 'L', 'O', 'P', 'A', 'C', 'K'};
  static constexpr char kIndexMagic[4] = {'N', 'I', 'D', 'X'};
  static constexpr char kBlobMagic[2] = {'N', 'Z'};
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::uint32_t kHeaderSize = 128;
  static constexpr std::uint32_t kSlotOffset[2] = {16, 56};
  static constexpr std::uint32_t kSlotSize = 40;
  static constexpr std::uint32_t kBlobHeaderSize = 12;
  static constexpr std::uint32_t kIndexHeaderSize = 8;
  static constexpr std::uint32_t kEntryFixedSize = 14;
  static constexpr std::uint32_t kMaxNameLength = 0xFFFF;
};

// One live index slot as read from a header.
struct PackSlot {
  std::uint64_t generation = 0;
  std::uint64_t indexOffset = 0;
  std::uint64_t indexSize = 0;
  std::uint32_t indexCrc = 0;
  std::uint32_t entryCount = 0;
};

// One index row: where an entry's blob lies.
struct PackEntry {
  std::string name;
  std::uint64_t blobOffset = 0;
  std::uint32_t blobSize = 0;
};

// What a blob header says.
struct BlobInfo {
  PackMethod method = PackMethod::Stored;
  std::uint32_t originalSize = 0;
  std::uint32_t crc = 0;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Builds a blob of the bytes; a compressed method falls back to Stored when it does not shrink them.
std::vector<std::uint8_t> EncodeBlob(std::span<const std::uint8_t> original, PackMethod method, int level = 0);
// Reads and checks a blob header; nullopt for a short buffer, a bad magic or an unknown method.
std::optional<BlobInfo> ReadBlobInfo(std::span<const std::uint8_t> blob);
// The original bytes of a blob, checked against its size and CRC; nullopt (and the reason in
// `error` when given) for any fault.
std::optional<std::vector<std::uint8_t>> DecodeBlob(std::span<const std::uint8_t> blob, std::string* error = nullptr);

// Turns '\' into '/' and drops leading "./" parts. Answers nullopt for a name that is empty,
// absolute, carries a drive ("C:"), or has an empty, "." or ".." part in the middle.
std::optional<std::string> NormalizePackName(std::string_view name);

// Little-endian helpers shared by the reader and the writer.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v);
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v);
std::uint16_t GetU16(const std::uint8_t* p);
std::uint32_t GetU32(const std::uint8_t* p);
std::uint64_t GetU64(const std::uint8_t* p);

// The 40 bytes of a slot, its CRC included; and the parse back (nullopt when the CRC fails or the
// slot is empty).
std::vector<std::uint8_t> EncodeSlot(const PackSlot& slot);
std::optional<PackSlot> DecodeSlot(const std::uint8_t* bytes);

}  // namespace nilo
