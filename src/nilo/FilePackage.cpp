/*
 * Gives callers numeric handles to opened pack files, through which they can list entries, look
 * them up and extract them to disk. FilePackage_Open puts a reader in a shared handle table and
 * the other calls fetch it from there; an unknown handle gives an empty or false result.
 */
#include "nilo/FilePackage.h"

#include "HandleTable.h"
#include "PathRules.h"
#include "nilo/Nilo.h"
#include "nilo/PackReader.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>

namespace nilo {

namespace {

detail::HandleTable<const PackReader> gPackages;

// The returned pointer shares ownership, so a reader in use outlives a close of its handle until
// the call ends.
std::shared_ptr<const PackReader> Get(FilePackageHandle h) { return gPackages.Get(h); }

}  // namespace

FilePackageHandle FilePackage_Open(std::string_view path) {
  const auto full = detail::AllowedPath(path, "FilePackage_Open");
  // 0 is the failure value, both for a refused path and for a pack that cannot be opened.
  if (!full) return 0;
  std::string why;
  auto pack = PackReader::Open(*full, &why);
  if (!pack) {
    NILO_LogString("package refused: " + *full + ": " + why);
    return 0;
  }
  return gPackages.Add(std::move(pack));
}

void FilePackage_Close(FilePackageHandle handle) {
  gPackages.Remove(handle);
}

std::int32_t FilePackage_GetFileCount(FilePackageHandle handle) {
  const auto pack = Get(handle);
  // An unknown handle and an empty pack both give 0.
  return pack ? static_cast<std::int32_t>(pack->Entries().size()) : 0;
}

std::string FilePackage_GetFileName(FilePackageHandle handle, std::int32_t index) {
  const auto pack = Get(handle);
  if (!pack || index < 0 || static_cast<std::size_t>(index) >= pack->Entries().size()) return {};
  return pack->Entries()[static_cast<std::size_t>(index)].name;
}

bool FilePackage_IsFileExist(FilePackageHandle handle, std::string_view fileName) {
  const auto pack = Get(handle);
  const auto name = NormalizePackName(fileName);
  // Names are normalised before the lookup, and one that cannot be normalised counts as absent.
  return pack && name && pack->Find(*name);
}

bool FilePackage_UnpackFileToDir(FilePackageHandle handle, std::string_view fileName, std::string_view outputDir) {
  const auto pack = Get(handle);
  const auto name = NormalizePackName(fileName);
  if (!pack || !name) return false;
  const PackEntry* entry = pack->Find(*name);
  if (!entry) return false;
  std::string dir = detail::CleanRoot(outputDir);
  // The check covers the joined path, entry name included, not just the folder, and comes before
  // anything is read or created.
  const auto target = detail::AllowedPath(dir + "/" + *name, "FilePackage_UnpackFileToDir");
  if (!target) return false;
  const auto bytes = pack->Read(*entry);
  if (!bytes) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not examined here; if the folder is missing, opening the stream below fails
  // and the function returns false.
  fs::create_directories(fs::path(*target).parent_path(), ec);
  // The bytes go to a neighbouring name first, so a failed write leaves an existing target
  // untouched.
  const std::string temp = *target + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) return false;
  }
  // Runs after the block above has closed the stream, and replaces a target that already exists.
  fs::rename(temp, *target, ec);
  return !ec;
}

std::size_t FilePackage_OpenCount() {
  return gPackages.Size();
}

void FilePackage_CloseAll() {
  gPackages.Clear();
}

}  // namespace nilo
