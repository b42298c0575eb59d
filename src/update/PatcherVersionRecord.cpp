#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TextFields.h"
#include "luadll/LuaDLL.h"
#include "update/CrashPoint.h"
#include "update/FileOperate.h"
#include "update/PackFunc.h"
#include "update/Patcher.h"

namespace client {

bool Patcher::GetLocalVersion(TORVEN_VER& current, TORVEN_VER& base) const {
  current = TORVEN_VER();
  base = TORVEN_VER();
  const auto in = FileOperate::OpenTextFile(strGameOldVerFile);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
  if (in->bad()) return false;
  const auto lines = textfields::SplitLines(text);
  return lines.size() >= 2 && current.Parse(lines[0]) && base.Parse(lines[1]);
}

UpdateRetCode Patcher::SetLocalVersion(const TORVEN_VER& current, const TORVEN_VER& base) const {
  if (strGameOldVerFile.empty()) return UpdateRetCode::file_err;
  const auto crash = [] { CrashPoint::Reach("record-write"); };
  return FileOperate::ReplaceFile(strGameOldVerFile, current.ToString() + "\n" + base.ToString() + "\n", crash)
             ? UpdateRetCode::success
             : UpdateRetCode::file_err;
}

bool Patcher::SetFirstVersion(const TORVEN_VER& ver, bool bForceWrite) {
  if (bForceWrite || !FileOperate::IsFileExist(strGameOldVerFile)) {
    m_baseVer = ver;
    if (!FileOperate::MakeDir(strGameOldVerFile)) LogString("[SetFirstVersion] MakeDir " + strGameOldVerFile + " Failed!");
    if (SetLocalVersion(ver, ver) != UpdateRetCode::success) {
      LogString("[SetFirstVersion] SetLocalVersion " + strGameOldVerFile + " Failed!");
      // A record that is not there would pass for a fresh install at every later start.
      return false;
    }
    return true;
  }
  TORVEN_VER current, base;
  if (!GetLocalVersion(current, base)) {
    LogString("GetLocalVersion Failed: " + strGameOldVerFile);
    return false;
  }
  m_baseVer = base;
  return true;
}

bool Patcher::SetFirstVersion(const std::string& ver, bool bForceWrite) {
  TORVEN_VER parsed;
  if (!parsed.Parse(ver)) {
    LogString("[SetFirstVersion] Version Parse Failed! " + ver);
    return false;
  }
  return SetFirstVersion(parsed, bForceWrite);
}

}  // namespace client

namespace client {
namespace {

std::filesystem::path WithoutSlash(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

std::filesystem::path AsideCopy(const std::string& updateDir) {
  std::filesystem::path dir = WithoutSlash(updateDir);
  return dir.parent_path() / (dir.filename().string() + ".old");
}

}  // namespace

UpdateRetCode Patcher::InitPackages() {
  return PackFunc::PackInitialize(false) ? UpdateRetCode::success : UpdateRetCode::pack_file_broken;
}

UpdateRetCode Patcher::ReleasePackages() {
  PackFunc::PackFinalize(true);
  return UpdateRetCode::success;
}

void Patcher::DeleteLeftoverCleanCopy() const {
  if (strLibDir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(AsideCopy(strLibDir), ec);
}

bool Patcher::CleanAllUpdatesReturnToBase(const std::string& baseVer) {
  TORVEN_VER parsed;
  if (!parsed.Parse(baseVer)) {
    LogString("CleanAllUpdatesReturnToBase!!! " + baseVer);
    LogString("[SetFirstVersion] Version Parse Failed! " + baseVer);
    return false;
  }
  return CleanAllUpdatesReturnToBase(parsed);
}

bool Patcher::CleanAllUpdatesReturnToBase(const TORVEN_VER& baseVer) {
  LogString("CleanAllUpdatesReturnToBase!!! " + baseVer.ToString());
  ReleasePackages();
  if (strLibDir.empty()) return false;
  namespace fs = std::filesystem;
  const fs::path dir = WithoutSlash(strLibDir);
  const fs::path aside = AsideCopy(strLibDir);
  std::error_code ec;
  fs::remove_all(aside, ec);
  // One rename takes every update out of force at once; a kill after it leaves only the aside
  // copy, which start-up deletes.
  if (fs::exists(dir, ec)) {
    fs::rename(dir, aside, ec);
    if (ec) {
      LogString("[CleanAllUpdatesReturnToBase] Cannot Delete Files in " + strLibDir);
      return false;
    }
  }
  CrashPoint::Reach("clean-aside");
  fs::create_directories(dir, ec);
  // The update pack moved aside with the folder; reads must stop finding its entries.
  if (!strBaseDir.empty()) {
    std::string resources = strBaseDir;
    if (resources.starts_with("file://")) resources.erase(0, 7);
    LuaDLL::NILO_InitPackages(resources);
  }
  if (!SetFirstVersion(baseVer, true)) return false;
  fs::remove_all(aside, ec);
  if (ec) LogString("[CleanAllUpdatesReturnToBase] Cannot Delete Files in " + aside.string());
  return true;
}

bool Patcher::CleanPatcherTmpDir() {
  const std::string temp = strLibDir + "patcher/temp/";
  std::error_code ec;
  if (!std::filesystem::is_directory(temp, ec)) return true;
  LuaDLL::NILO_DeleteFilesInDirectory(temp);
  if (LuaDLL::NILO_HasFilesInDirectory(temp)) {
    LogString("[CleanAllUpdatesReturnToBase] Cannot Delete Files in " + temp);
    return false;
  }
  return true;
}

}  // namespace client
