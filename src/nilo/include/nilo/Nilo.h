// The services of the nilo library that start-up, the frame loop and quit call: the four roots of
// the run, the packed resource files, the native log, clocks, disk and memory figures.
//
// Every entry may be called from any thread; those that touch Lua take the state handle and are
// declared in LuaStateHelpers.h instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nilo {

// The four roots the library confines its file work to, fixed by NILO_Init.
struct NiloRoots {
  std::string resource;   // the installed base resources (the packs live here)
  std::string document;   // the writable user data
  std::string update;     // update.pack and the separate files the updater writes
  std::string temporary;  // the native log and scratch files
};

// Memory figures of the process, in bytes; -1 where the platform does not say.
struct MemoryFigures {
  std::int64_t residentBytes = -1;
  std::int64_t virtualBytes = -1;
  std::int64_t peakResidentBytes = -1;
  std::int64_t systemAvailableBytes = -1;
};

// Once, after the directories exist and before the first packed-file read. The resource root may
// come with a "file://" prefix, which is dropped; trailing separators are dropped from all four.
// Opens the native log "<temporary>/nilo.log". Answers false (and changes nothing) when a root is
// empty.
bool NILO_Init(std::string_view resourceDir, std::string_view documentDir, std::string_view updateDir,
               std::string_view temporaryDir);
// The roots given to NILO_Init; empty until then and after NILO_Release.
std::optional<NiloRoots> NILO_GetRoots();

// Opens every "*.pack" directly in the resource directory (in name order, a later file's entry
// winning over an earlier one's) and then "<update>/update.pack" when it exists (winning over all).
// A pack that is refused is logged and left out; the answer is false when any was refused.
bool NILO_InitPackages(std::string_view resourceDir);

// Once at quit, after the Lua state is closed: closes open files, packs and the update writer.
void NILO_Release();
// Per-frame entry of the frame loop; the library has no per-frame work today (the native log is
// flushed line by line), so a later service can hook in without a new call site.
void NILO_Tick();

// One line to the native log; thread-safe.
void NILO_LogString(std::string_view text);

// Deletes every regular file directly in the directory (sub-folders stay). The directory must lie
// below one of the roots; false when it does not, does not exist, or a deletion failed.
bool NILO_DeleteFilesInDirectory(std::string_view directory);
// True when the directory (below one of the roots) holds at least one regular file directly.
bool NILO_HasFilesInDirectory(std::string_view directory);

// Milliseconds of a monotonic clock; only differences mean anything.
std::int64_t NILO_GetMilliSecond();
// Free bytes on the file system holding the path, -1 when unknown.
std::int64_t NILO_GetFreeDiskSpace(std::string_view path);
// Two-letter lower-case language of the process locale ("en" when it says nothing).
std::string NILO_GetSystemLanguage();
MemoryFigures NILO_GetMemoryFigures();
// Writes the memory figures, the open file handles and the opened packs to the native log.
void NILO_DumpMemoryStats();

}  // namespace nilo
