// The Android expansion files: a main and a patch package that may ship update packs under their
// usual names "{from}-{to}.jup". The engine copies a pack out of them instead of downloading it,
// leaves such packs out of the download size, and deletes a file once the installed version has
// reached everything it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "update/TorvenVer.h"
#include "update/VersionMan.h"

namespace client {

// One opened package file (the packed-file layer's format), read by the main thread and the
// expansion-copy worker in turn.
class FilePackage {
 public:
  FilePackage() = default;
  FilePackage(const FilePackage&) = delete;
  FilePackage& operator=(const FilePackage&) = delete;
  ~FilePackage() { Close(); }

  bool Open(const std::string& filename);
  bool IsOpened() const { return filePointer != 0; }
  void Close();
  std::int32_t GetFileCount() const;
  std::string GetFileName(std::int32_t iFile) const;
  bool IsFileExist(const std::string& filename) const;
  // Afterwards the entry exists as outputDir + fileName.
  bool UnpackFileToDir(const std::string& fileName, const std::string& outputDir) const;
  std::uint64_t FilePointer() const { return filePointer; }

 private:
  std::uint64_t filePointer = 0;
};

class OBBManager {
 public:
  using LogLine = std::function<void(const std::string&)>;

  // Opens "main.{code}.{id}.obb" and "patch.{code}.{id}.obb" of obbDir (empty: no expansion
  // files on this device); every line goes to `log`.
  void Init(const std::string& obbDir, const std::string& identifier, std::int64_t versionCode, LogLine log);
  bool IsOBBOpen() const { return _MainObbPackage.IsOpened() || _PatchObbPackage.IsOpened(); }
  bool IsFileExistInOBB(const std::string& fileName) const;
  // 1 copied from the main file, 2 from the patch file, 0 neither holds it or the copy failed.
  std::int32_t UnpackFileToDir(const std::string& fileName, const std::string& outputDir) const;
  static TORVEN_VER GetMaxVersion(const FilePackage& filePackage);
  void Release();
  // Once `currentVersion` has reached the highest pack version of both files, deletes the files
  // that opened at Init and logs whether any of them remains; a file that did not open is kept,
  // since nothing says what it holds.
  void CheckObbDelete(const TORVEN_VER& currentVersion);

  TORVEN_VER MainObbMaxVersion, PatchObbMaxVersion;

 private:
  FilePackage _MainObbPackage, _PatchObbPackage;
  std::string _ObbDir, _MainPath, _PatchPath;
  bool _MainOpened = false, _PatchOpened = false;
  LogLine _Log;
};

struct VersionManExtension {
  // VersionMan::CalcSize without the packs the expansion files hold.
  static std::int64_t CalcSizeWithOBB(const VersionMan& versionMan, const TORVEN_VER& verFrom,
                                      const TORVEN_VER& verTo, const OBBManager& obbManager);
};

}  // namespace client
