/*
 * Opens up to two package files, one "main" and one "patch", and serves update packs out of them.
 * Init builds both paths, opens what exists and records the highest target version found in each.
 * Lookups, unpacking and the size calculation then ask main first and patch second. CheckObbDelete
 * uses the recorded versions to decide when both files have served their purpose and removes them
 * from disk.
 */
#include "update/OBBManager.h"

#include <filesystem>
#include <system_error>

#include "core/NiloText.h"
#include "luadll/LuaDLL.h"
#include "update/FileOperate.h"

namespace client {

bool FilePackage::Open(const std::string& filename) {
  // Drops a package opened earlier; overwriting its handle would leave nothing to close it with.
  Close();
  filePointer = LuaDLL::FilePackage_Open(filename);
  return filePointer != 0;
}

void FilePackage::Close() {
  // Zero means no open package, so a second Close, or one after a failed Open, does nothing.
  if (filePointer == 0) return;
  LuaDLL::FilePackage_Close(filePointer);
  filePointer = 0;
}

std::int32_t FilePackage::GetFileCount() const {
  return filePointer != 0 ? LuaDLL::FilePackage_GetFileCount(filePointer) : 0;
}

std::string FilePackage::GetFileName(std::int32_t iFile) const {
  return filePointer != 0 ? LuaDLL::FilePackage_GetFileName(filePointer, iFile) : std::string();
}

bool FilePackage::IsFileExist(const std::string& filename) const {
  return filePointer != 0 && LuaDLL::FilePackage_IsFileExist(filePointer, filename);
}

bool FilePackage::UnpackFileToDir(const std::string& fileName, const std::string& outputDir) const {
  return filePointer != 0 && LuaDLL::FilePackage_UnpackFileToDir(filePointer, fileName, outputDir);
}

void OBBManager::Init(const std::string& obbDir, const std::string& identifier, std::int64_t versionCode, LogLine log) {
  _Log = std::move(log);
  _ObbDir = obbDir;
  // Without a directory no package is opened, and CheckObbDelete returns early on the same test.
  if (_ObbDir.empty()) return;
  auto line = [this](const std::string& text) {
    if (_Log) _Log(text);
  };
  line("obbDir: " + _ObbDir);
  line(NiloText::FormatLocal("identifier: {0}, versionCode: {1}", identifier, versionCode));
  struct Side {
    const char* prefix;
    const char* title;
    FilePackage& package;
    TORVEN_VER& maxVersion;
    std::string& path;
    bool& opened;
  };
  // The references bind to the members, so the loop below fills in the manager itself. With
  // versionCode 7 and identifier "a.b" the main file is "main.7.a.b.obb".
  const Side sides[] = {{"main", "MainObbFile", _MainObbPackage, MainObbMaxVersion, _MainPath, _MainOpened},
                        {"patch", "PatchObbFile", _PatchObbPackage, PatchObbMaxVersion, _PatchPath, _PatchOpened}};
  for (const Side& side : sides) {
    side.path = (std::filesystem::path(_ObbDir) /
                 NiloText::FormatLocal("{0}.{1}.{2}.obb", side.prefix, versionCode, identifier))
                    .string();
    if (!FileOperate::IsFileExist(side.path)) {
      line(std::string(side.title) + " Not Exisit: " + side.path);
    } else if (side.package.Open(side.path)) {
      side.opened = true;
      side.maxVersion = GetMaxVersion(side.package);
      line(NiloText::FormatLocal("{0} Open Succeed: {1}, MaxVer: {2}", side.title, side.path,
                                 side.maxVersion.ToString()));
    } else {
      line(std::string(side.title) + " Open Failed: " + side.path);
    }
  }
}

bool OBBManager::IsFileExistInOBB(const std::string& fileName) const {
  return _MainObbPackage.IsFileExist(fileName) || _PatchObbPackage.IsFileExist(fileName);
}

// Answers 1 when main supplied the file, 2 when patch did and 0 when neither could. A failed
// unpack from main still falls through to patch.
std::int32_t OBBManager::UnpackFileToDir(const std::string& fileName, const std::string& outputDir) const {
  std::error_code ec;
  // Success also needs the file to be on disk; a failed lookup counts as not copied.
  const auto copied = [&] { return std::filesystem::is_regular_file(std::filesystem::path(outputDir) / fileName, ec); };
  if (_MainObbPackage.IsFileExist(fileName) && _MainObbPackage.UnpackFileToDir(fileName, outputDir) && copied())
    return 1;
  if (_PatchObbPackage.IsFileExist(fileName) && _PatchObbPackage.UnpackFileToDir(fileName, outputDir) && copied())
    return 2;
  return 0;
}

TORVEN_VER OBBManager::GetMaxVersion(const FilePackage& filePackage) {
  TORVEN_VER max;
  const std::int32_t count = filePackage.GetFileCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string stem = std::filesystem::path(filePackage.GetFileName(i)).stem().string();
    const std::size_t dash = stem.find('-');
    // Takes only names with exactly one dash: "A-B.jup" has the stem "A-B" and yields "B", while
    // "A.jup" and "A-B-C.jup" are skipped.
    if (dash == std::string::npos || stem.find('-', dash + 1) != std::string::npos) continue;
    TORVEN_VER to;
    if (to.Parse(stem.substr(dash + 1)) && to > max) max = to;
  }
  return max;
}

// Paths, opened flags and maximum versions stay, so CheckObbDelete can still run after this.
void OBBManager::Release() {
  _MainObbPackage.Close();
  _PatchObbPackage.Close();
}

void OBBManager::CheckObbDelete(const TORVEN_VER& currentVersion) {
  if (_ObbDir.empty() || (!_MainOpened && !_PatchOpened)) return;
  const TORVEN_VER& limit = MainObbMaxVersion < PatchObbMaxVersion ? PatchObbMaxVersion : MainObbMaxVersion;
  // The higher maximum decides for both files: with maxima 3 and 5, version 4 keeps them and
  // version 5 deletes them.
  if (currentVersion < limit) return;
  bool remains = false;
  for (const auto& [opened, path] : {std::pair{_MainOpened, &_MainPath}, std::pair{_PatchOpened, &_PatchPath}}) {
    if (!opened) continue;
    std::error_code ec;
    std::filesystem::remove(*path, ec);
    // The outcome is judged by whether the file is still there, not by the error from remove.
    remains = remains || std::filesystem::exists(*path, ec);
  }
  if (_Log) _Log((remains ? "ObbDir DeleteAll Failed: " : "ObbDir DeleteAll Succeed: ") + _ObbDir);
}

std::int64_t VersionManExtension::CalcSizeWithOBB(const VersionMan& versionMan, const TORVEN_VER& verFrom,
                                                  const TORVEN_VER& verTo, const OBBManager& obbManager) {
  return versionMan.CalcSize(verFrom, verTo, [&obbManager](const VER_PAIR& pack) {
    // False for a pack that either package already holds, looked up as "from-to.jup".
    return !obbManager.IsFileExistInOBB(pack.VerFrom.ToString() + "-" + pack.VerTo.ToString() + ".jup");
  });
}

}  // namespace client
