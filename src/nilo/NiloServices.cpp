/*
 * Holds the process-wide services of the library: the four root directories, the log, packages,
 * directory clean-up, clock, disk, language and memory queries. NILO_Init publishes the roots
 * under gRootsMutex, and other code reads copies of them through the detail accessors.
 * NILO_InitPackages comes after NILO_Init when the update pack is wanted, since its path is built
 * from the update root. NILO_Release closes the open readers first, then clears the roots, and
 * closes the log at the end.
 */
#include "nilo/Nilo.h"

#include "PathRules.h"
#include "nilo/FileImage.h"
#include "nilo/FilePackage.h"
#include "nilo/NativeLog.h"
#include "nilo/PackSet.h"
#include "nilo/SevenZReader.h"
#include "nilo/UpdatePack.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>

namespace nilo {

namespace {

std::shared_mutex gRootsMutex;
std::optional<NiloRoots> gRoots;
// Followed once when the roots are set, not on every read: a root's own links are the host's
// choice, and a link planted later in a root's path cannot move the root.
std::optional<NiloRoots> gRealRoots;

// Scans for a line that starts with the key and a colon, skips the blanks through atoll and turns
// kB into bytes: "VmRSS:   2048 kB" gives 2097152. A missing key or unreadable file gives -1.
std::int64_t ReadStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size()) * 1024;
  return -1;
}

std::int64_t ReadMemAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("MemAvailable:", 0) == 0) return std::atoll(line.c_str() + 13) * 1024;
  return -1;
}

}  // namespace

namespace detail {
// Returns a copy, so a caller can go on using the roots after the lock is dropped, even if
// NILO_Release clears them meanwhile.
std::optional<NiloRoots> CurrentRoots() {
  std::shared_lock lock(gRootsMutex);
  return gRoots;
}
std::optional<NiloRoots> CurrentRealRoots() {
  std::shared_lock lock(gRootsMutex);
  return gRealRoots;
}
}  // namespace detail

bool NILO_Init(std::string_view resourceDir, std::string_view documentDir, std::string_view updateDir,
               std::string_view temporaryDir) {
  NiloRoots roots{detail::CleanRoot(resourceDir), detail::CleanRoot(documentDir), detail::CleanRoot(updateDir),
                  detail::CleanRoot(temporaryDir)};
  // Nothing is published until each of the four roots has normalized, so a refused call leaves the
  // roots of an earlier successful call in place.
  for (std::string* root : {&roots.resource, &roots.document, &roots.update, &roots.temporary}) {
    const auto full = detail::NormalizeFullPath(*root);
    if (!full) {
      NILO_LogString("NILO_Init refused a root: \"" + *root + "\"");
      return false;
    }
    *root = *full;
  }
  NiloRoots realRoots = detail::RealRoots(roots);
  {
    // Both forms change under one exclusive lock; the links were resolved before it, which keeps
    // file system work out of the locked section.
    std::unique_lock lock(gRootsMutex);
    gRoots = roots;
    gRealRoots = std::move(realRoots);
  }
  std::error_code ec;
  // The log file lives in the temporary root, so that directory has to exist before Open. The
  // error code is ignored, and a failure here does not fail the initialization.
  std::filesystem::create_directories(roots.temporary, ec);
  NativeLog::Instance().Open(roots.temporary + "/nilo.log");
  return true;
}

std::optional<NiloRoots> NILO_GetRoots() { return detail::CurrentRoots(); }

bool NILO_InitPackages(std::string_view resourceDir) {
  const auto roots = detail::CurrentRoots();
  // If the cleaned path does not normalize, the directory is used as the caller gave it. Without
  // roots the update path is empty, which PackSet::Open takes as no update pack.
  const std::string dir = detail::NormalizeFullPath(detail::CleanRoot(resourceDir)).value_or(std::string(resourceDir));
  return PackSet::Instance().Open(dir, roots ? roots->update + "/update.pack" : std::string());
}

void NILO_Release() {
  FileImage_CloseAll();
  FilePackage_CloseAll();
  SevenZReader_CloseAll();
  UpdatePack_Release();
  PackSet::Instance().Close();
  {
    std::unique_lock lock(gRootsMutex);
    gRoots.reset();
    gRealRoots.reset();
  }
  NativeLog::Instance().Close();
}

void NILO_Tick() {}

void NILO_LogString(std::string_view text) { NativeLog::Instance().Write(text); }

bool NILO_DeleteFilesInDirectory(std::string_view directory) {
  // Deleting requires NILO_Init to have run; the check comes before the path rule, so the log
  // names this cause.
  if (!detail::CurrentRoots()) {
    NILO_LogString("NILO_DeleteFilesInDirectory refused before NILO_Init: " + std::string(directory));
    return false;
  }
  const auto dir = detail::AllowedPath(directory, "NILO_DeleteFilesInDirectory");
  if (!dir) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  // A path that is not a directory makes the result false from the start. An empty directory gives
  // true.
  bool ok = fs::is_directory(*dir, ec);
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // A symbolic link is removed itself, not its target, and real subdirectories are left alone.
    // The remove call stands before "&& ok" so that one failure does not stop the remaining files
    // from being deleted.
    if (it->is_regular_file(fileEc) || it->is_symlink(fileEc)) ok = fs::remove(it->path(), fileEc) && ok;
  }
  return ok && !ec;
}

bool NILO_HasFilesInDirectory(std::string_view directory) {
  const auto dir = detail::AllowedPath(directory, "NILO_HasFilesInDirectory");
  if (!dir) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // The test follows links, so a link to a regular file counts while a dangling link or a
    // subdirectory does not.
    if (it->is_regular_file(fileEc)) return true;
  }
  return false;
}

std::int64_t NILO_GetMilliSecond() {
  using namespace std::chrono;
  // Taken from the steady clock, so wall clock changes do not disturb it. The value suits
  // measuring intervals, not telling the date.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t NILO_GetFreeDiskSpace(std::string_view path) {
  struct statvfs st {};
  if (::statvfs(std::string(path).c_str(), &st) != 0) return -1;
  // Counts the blocks open to unprivileged users, in units of the fragment size. Widening before
  // the multiplication keeps large volumes from overflowing; -1 means the query failed.
  return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

std::string NILO_GetSystemLanguage() {
  // Follows the usual precedence of the locale variables and moves on when a value names no
  // language. "de_DE.UTF-8" gives "de"; "C.UTF-8" is passed over because its second character is a
  // dot, and "POSIX" is excluded by name as it would otherwise read as "po". An empty value fails
  // on its terminator before the second character is touched.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && std::isalpha(static_cast<unsigned char>(value[0])) && std::isalpha(static_cast<unsigned char>(value[1])) &&
        std::string_view(value) != "C" && std::string_view(value).rfind("POSIX", 0) != 0) {
      return {static_cast<char>(std::tolower(value[0])), static_cast<char>(std::tolower(value[1]))};
    }
  }
  return "en";
}

// The figures are in bytes, with -1 for one that could not be read. The files are read anew for
// each figure, so the values are not one exact snapshot.
MemoryFigures NILO_GetMemoryFigures() {
  MemoryFigures m;
  m.residentBytes = ReadStatusKb("VmRSS");
  m.virtualBytes = ReadStatusKb("VmSize");
  m.peakResidentBytes = ReadStatusKb("VmHWM");
  m.systemAvailableBytes = ReadMemAvailable();
  return m;
}

void NILO_DumpMemoryStats() {
  const MemoryFigures m = NILO_GetMemoryFigures();
  NILO_LogString("memory: resident " + std::to_string(m.residentBytes) + " peak " + std::to_string(m.peakResidentBytes) +
                 " virtual " + std::to_string(m.virtualBytes) + " available " + std::to_string(m.systemAvailableBytes));
  NILO_LogString("memory: open files " + std::to_string(FileImage_OpenCount()) + ", open packages " +
                 std::to_string(FilePackage_OpenCount()));
  for (const std::string& pack : PackSet::Instance().PackPaths()) NILO_LogString("memory: pack " + pack);
}

}  // namespace nilo
