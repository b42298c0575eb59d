// The update pack, "<update root>/update.pack": the pack the updater writes new entry versions
// into while the game keeps reading the committed ones, plus the checksums and the separate files
// of an install. Entries arrive as blobs (PackFormat.h), the compressed member form update
// archives carry; an entry's MD5 text is that of its blob bytes, so the updater compares it with
// the MD5 of the member it downloaded.
//
// MD5 texts are 32 lower-case hexadecimal digits. The pack entries are meant for one installer
// at a time (any thread); the checksum entries for any thread at any time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nilo {

// Opens the update pack for writing (creating it when missing; bCreate starts a new empty one).
// True at once when already open. Needs NILO_Init.
bool PackInitialize(bool bCreate);
// Closes the writer; without bForce, additions not yet saved are committed first.
void PackFinalize(bool bForce);
// Makes the added data durable.
bool FlushWritePack();
// Commits the added entries and puts the new index in force for every later read.
bool SaveAndOpenUpdatePack();
// Whether the base packs or the update pack (committed or just added) hold the relative name.
bool IsFileInPack(std::string_view filename);
// Stores a blob as the entry of that relative name, replacing an older one at the next save.
bool AddCompressedDataToPack(std::string_view filename, const void* data, std::int32_t dataSize);
// Decodes a blob and writes it as "<update root>/<filename>" (folders created, written whole
// under a temporary name and then renamed into place).
bool UncompressToSepFile(std::string_view filename, const void* data, std::int32_t dataSize);
// Test builds stop the process here, inside a separate-file write (its bytes written, not yet
// renamed into place), to show what a kill there leaves; null in the shipped client.
inline void (*SeparateFileWriteHookForTest)() = nullptr;
// Writes the file at srcPath as a zstd blob at dstPath (how update archives get their members).
bool MakeCompressedFile(std::string_view srcPath, std::string_view dstPath);

// MD5 of the stored blob of the entry in force; "" when no pack holds it.
std::string CalcPackFileMd5(std::string_view filename);
// MD5 of a plain file's bytes; "" when it cannot be read.
std::string CalcFileMd5(std::string_view path);
std::string CalcMemMd5(const void* data, std::int32_t dataSize);

// Closes the writer without committing (NILO_Release).
void UpdatePack_Release();

}  // namespace nilo
