// Reading one file by its full path, wherever the installed game keeps it: every configuration,
// template, Lua and sound-bank read of the client goes through here.
//
// A full path below the resource (or update) directory is first looked up by its relative name in
// the update pack, then in the base packs; when no pack holds it, the plain file is read, the copy
// below the update directory coming before the one below the resource directory. Once NILO_Init
// ran, plain files are read only below the four roots, and no path with a ".." part is served.
// Text mode reads the same bytes as raw mode, as POSIX stdio does.
//
// Handles are never reused: a closed handle stays invalid. All entries are thread-safe.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string_view>

namespace nilo {

using FileImageHandle = std::uint64_t;

bool FileImage_IsExist(std::string_view path);
// 0 when the file cannot be served (missing, outside the roots, a damaged pack entry).
FileImageHandle FileImage_Open(std::string_view path, bool textMode);
// The byte length; 0 for an invalid handle.
std::int32_t FileImage_GetFileLength(FileImageHandle handle);
// Reads exactly count bytes from the current position; false (position unchanged) when fewer remain
// or the handle is invalid.
bool FileImage_Read(FileImageHandle handle, void* buffer, std::uint32_t count);
// Sets the position from the start, 0 to the length; false outside that.
bool FileImage_Seek(FileImageHandle handle, std::int32_t offset);
// The position; -1 for an invalid handle.
std::int32_t FileImage_GetPos(FileImageHandle handle);
void FileImage_Close(FileImageHandle handle);
// How many handles are open (the memory dump lists them).
std::size_t FileImage_OpenCount();
// How many opens have succeeded since start-up.
std::uint64_t FileImage_OpensSoFar();
// Closes every handle (NILO_Release).
void FileImage_CloseAll();

}  // namespace nilo
