// A package file opened by its full path (the Android expansion file): a pack (PackFormat.h) whose
// entries are listed by number and copied out to a folder. Handles are never reused; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nilo {

using FilePackageHandle = std::uint64_t;

// 0 when the file is missing or refused (logged).
FilePackageHandle FilePackage_Open(std::string_view path);
void FilePackage_Close(FilePackageHandle handle);
// 0 for an invalid handle.
std::int32_t FilePackage_GetFileCount(FilePackageHandle handle);
// The entry's name in index order; "" for an invalid handle or index.
std::string FilePackage_GetFileName(FilePackageHandle handle, std::int32_t index);
bool FilePackage_IsFileExist(FilePackageHandle handle, std::string_view fileName);
// Writes the entry as outputDir + fileName (folders created; written under a temporary name and
// renamed). Refused for a name with "..", a drive or an absolute path, and for a damaged entry.
bool FilePackage_UnpackFileToDir(FilePackageHandle handle, std::string_view fileName, std::string_view outputDir);
std::size_t FilePackage_OpenCount();
void FilePackage_CloseAll();

}  // namespace nilo
