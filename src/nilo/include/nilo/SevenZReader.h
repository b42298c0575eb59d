// One downloaded update archive (7z) opened for reading its members one by one. The installer
// lists the members once and then extracts them in archive order, so each archive is decoded once;
// asking for a member behind the last one read starts the decoding over. Handles are never reused.
// One reader is used by one thread at a time; different readers may run on different threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nilo {

using SevenZHandle = std::uint64_t;

// Maps the archive and reads its headers (member count, names, directory flags). 0 when the file
// is missing, empty, outside the roots or not a readable 7z archive (logged).
SevenZHandle SevenZReader_Init(std::string_view archivePath);
// Frees the reader and the bytes of its last extraction.
void SevenZReader_Destroy(SevenZHandle handle);
// Members, directories included; 0 for an invalid handle.
std::int32_t SevenZReader_GetFileCount(SevenZHandle handle);
// The member's '/'-separated path inside the archive; "" for an invalid handle or index.
std::string SevenZReader_GetFileName(SevenZHandle handle, std::int32_t index);
bool SevenZReader_IsDir(SevenZHandle handle, std::int32_t index);
// The member's size as its header gives it; -1 for an invalid handle or index.
std::int64_t SevenZReader_GetFileSize(SevenZHandle handle, std::int32_t index);
// The member's bytes; they belong to the reader and stay valid until the next extraction from it
// or its destruction. False (data null, size 0) for an invalid handle or index, a directory, and a
// member whose data is damaged or differs from its header (logged).
bool SevenZReader_ExtractFile(SevenZHandle handle, std::int32_t index, const std::uint8_t** data, std::int64_t* size);
std::size_t SevenZReader_OpenCount();
void SevenZReader_CloseAll();

}  // namespace nilo
