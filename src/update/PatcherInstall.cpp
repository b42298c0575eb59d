#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "JobWait.h"
#include "TextFields.h"
#include "core/NiloText.h"
#include "update/FileIncList.h"
#include "update/FileOperate.h"
#include "update/PackFunc.h"
#include "update/PackMembers.h"
#include "update/CrashPoint.h"
#include "update/Patcher.h"
#include "update/SevenZReader.h"
#include "update/UpdateInfoUtil.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// What an install commits: the record it leads to and the members it changes. In-pack members
// are named as entries, separate ones by their relative name below the update directory.
struct InstallJournal {
  TORVEN_VER target;
  TORVEN_VER base;
  struct Member {
    bool inPack = false;
    std::string md5;
    std::string name;
  };
  std::vector<Member> members;

  // "<target>\n<base>\n" then one "P|S<TAB><md5><TAB><name>" line per member; names carry no
  // line break (IsSafeMemberName refuses them) and the name is the rest of its line.
  std::string ToText() const {
    std::string text = target.ToString() + "\n" + base.ToString() + "\n";
    for (const Member& m : members) text += std::string(m.inPack ? "P" : "S") + "\t" + m.md5 + "\t" + m.name + "\n";
    return text;
  }

  bool Parse(const std::string& text) {
    const auto lines = textfields::SplitLines(text);
    if (lines.size() < 2 || !target.Parse(lines[0]) || !base.Parse(lines[1])) return false;
    members.clear();
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (line.empty()) continue;
      const std::size_t a = line.find('\t');
      const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
      if (b == std::string::npos || (line.substr(0, a) != "P" && line.substr(0, a) != "S")) return false;
      Member m{line[0] == 'P', std::string(line.substr(a + 1, b - a - 1)), std::string(line.substr(b + 1))};
      if (!PackFunc::IsSafeMemberName(m.name)) return false;
      members.push_back(std::move(m));
    }
    return true;
  }
};

bool ReadWholeText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void RemoveTree(const std::string& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

std::int64_t Patcher::VersionManCalcSizeWithOBB(const TORVEN_VER& from, const TORVEN_VER& to) const {
  return VersionManExtension::CalcSizeWithOBB(m_VersionMan, from, to, m_OBBManager);
}

namespace {

// Why an install stopped: its code and the line logged for it; the code stays success while the
// install goes on.
struct InstallFault {
  UpdateRetCode code = UpdateRetCode::success;
  std::string line;
  bool Failed() const { return code != UpdateRetCode::success; }
};

// The file list: the pack builder writes it first, so the reader's cursor stays at the front.
engine::Routine ReadPackFileList(Patcher& p, SevenZReader& reader, std::int32_t count, std::string packName,
                                 FileIncList& fileIncList, InstallFault* fault) {
  bool listRead = false;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = reader.GetFileName(i);
    if (name.empty()) {
      *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("Fail to get file name: {0}", i)};
      co_return;
    }
    if (name != "inc") continue;
    const auto& job = p.ExtractFileFrom7zReader(&reader, i);
    co_await jobwait::Ended(job);
    p.OnExtractFileComplete();
    if (job.Pointer == nullptr) {
      *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("Fail to extract file name: {0}", i)};
      co_return;
    }
    if (!FileOperate::MakeDir(p.strUpdateIncFile))
      p.LogString(NiloText::FormatLocal("[UpdateAutoCoroutine] MakeDir {0} Failed!", p.strUpdateIncFile));
    if (job.DataSize > std::numeric_limits<int>::max() ||
        !FileOperate::WriteToTextFile(p.strUpdateIncFile, reinterpret_cast<const char*>(job.Pointer),
                                      static_cast<int>(job.DataSize))) {
      *fault = {UpdateRetCode::file_write_err, NiloText::FormatLocal("Fail to write the file list of member {0}", i)};
      co_return;
    }
    listRead = ReadIncFileList(p.strUpdateIncFile, p.m_CurrentVersion, p.BaseVersion(), fileIncList,
                               p.m_currentNewVer) == UpdateRetCode::success;
    FileOperate::DeleteFile(p.strUpdateIncFile);
    break;
  }
  if (!listRead) *fault = {UpdateRetCode::pack_file_broken, "Pack has no list file: " + packName};
}

// Where the pack's install stands within the whole run, in bytes of the version list.
struct InstallSpan {
  std::int64_t done = 0;
  std::int64_t next = 0;
  std::int64_t overall = 1;
};

// A member's compressed bytes: pack entries straight from the reader, separate files by the
// worker. Null when the member cannot be extracted.
engine::Routine ExtractMember(Patcher& p, SevenZReader& reader, std::int32_t i, bool inPack,
                              const std::uint8_t** data, std::int64_t* size) {
  if (inPack) {
    *data = reader.ExtractFile(i, *size);
    co_return;
  }
  const auto& job = p.ExtractFileFrom7zReader(&reader, i);
  co_await jobwait::Ended(job);
  p.OnExtractFileComplete();
  *data = job.Pointer;
  *size = job.DataSize;
}

engine::Routine MemberMd5(Patcher& p, bool inPack, const std::uint8_t* data, std::int64_t size, std::string* md5) {
  if (inPack) {
    *md5 = FileOperate::CalcMemMd5(data, static_cast<std::int32_t>(size));
    co_return;
  }
  const auto& job = p.CalcMemMd5(data, size);
  co_await jobwait::Ended(job);
  p.OnCalcMd5Complete();
  *md5 = job.Md5;
}

// Member `i`, verified against the list, added uncommitted to its pack or staged beside it; the
// journal names it. A pack entry the installed pack already holds is only counted.
engine::Routine InstallMember(Patcher& p, SevenZReader& reader, std::int32_t i, std::int32_t count,
                              const FileIncList& fileIncList, InstallSpan span, InstallJournal& journal,
                              InstallFault* fault) {
  if (reader.IsDir(i)) co_return;
  const std::string name = reader.GetFileName(i);
  if (name == "inc") co_return;
  std::string md5;
  fileIncList.GetFileMd5(name, md5);
  const bool inPack = PackFunc::IsFileInPack(name);
  if (inPack && PackFunc::CalcPackFileMd5(name) == md5) {
    const float fileProgress = static_cast<float>(i + 1) / static_cast<float>(count);
    UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, fileProgress);
    UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::Total,
                                (fileProgress * static_cast<float>(span.next - span.done) + static_cast<float>(span.done)) /
                                    static_cast<float>(span.overall));
    p.SetInstallIndex(count);
    co_await engine::NextFrame{};
    co_return;
  }
  const std::uint8_t* data = nullptr;
  std::int64_t size = 0;
  co_await ExtractMember(p, reader, i, inPack, &data, &size);
  if (data == nullptr) {
    *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("Fail to extract file name: {0}", i)};
    co_return;
  }
  std::string actual;
  co_await MemberMd5(p, inPack, data, size, &actual);
  if (actual != md5) {
    *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("File md5 mismatch: {0} {1}", i, name)};
    co_return;
  }
  if (size < 4) {
    *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("Compressed file has no header {0} {1}", i, name)};
    co_return;
  }
  if (inPack) {
    if (!PackFunc::AddCompressedDataToPack(name, data, static_cast<std::int32_t>(size))) {
      *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("Update fail to add file: {0} {1}", i, name)};
      co_return;
    }
    journal.members.push_back({true, md5, name});
    CrashPoint::Reach("member-add");
    co_return;
  }
  const std::string separate = PackFunc::MakeShortAssetBundlesFileName(name);
  const std::string staged = "patcher/stage/" + separate;
  const auto& job = p.UncompressToSepFile(staged, data, size);
  co_await jobwait::Ended(job);
  p.OnUncompressToSepFileComplete();
  if (!job.RetFlag) {
    *fault = {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("Update fail to uncompress file: {0} {1}", i, separate)};
    co_return;
  }
  journal.members.push_back({false, md5, separate});
}

// Puts every verified member in force at once: the journal first, then the packs, then what the
// journal names. A failure before the packs are saved leaves the old install standing.
InstallFault CommitInstall(Patcher& p, SevenZReader& reader, const InstallJournal& journal, const std::string& packName) {
  reader.Release();
  PackFunc::FlushWritePack();
  CrashPoint::Reach("after-flush");
  if (!FileOperate::MakeDir(p.strInstallJournal) || !FileOperate::ReplaceFile(p.strInstallJournal, journal.ToText())) {
    RemoveTree(p.strStageDir);
    return {UpdateRetCode::pack_file_broken, "Fail to write the install journal"};
  }
  if (!PackFunc::SaveAndOpenUpdatePack()) {
    FileOperate::DeleteFile(p.strInstallJournal);
    RemoveTree(p.strStageDir);
    return {UpdateRetCode::pack_file_broken, NiloText::FormatLocal("PackFunc.SaveAndOpenUpdatePack() Failed!!! {0}", packName)};
  }
  CrashPoint::Reach("after-save");
  p.RecoverInterruptedInstall();
  return {};
}

}  // namespace

engine::Routine Patcher::DoUpdateFrom7z(std::string strPack, TORVEN_VER verBegin, TORVEN_VER verLatest,
                                        UpdateRetCode* result) {
  const auto fail = [&](const InstallFault& fault) {
    if (!fault.line.empty()) LogString(fault.line);
    RemoveTree(strStageDir);
    *result = fault.code;
  };
  const std::string packName = fs::path(strPack).filename().string();
  SevenZReader reader;
  if (!reader.Init(strPack)) {
    fail({UpdateRetCode::pack_file_broken, "Fail to open pack: " + packName});
    co_return;
  }
  const std::int32_t count = reader.GetFileCount();
  if (count > 0) {
    InstallCount = count;
    SetInstallIndex(1);
  }
  co_await engine::NextFrame{};

  FileIncList fileIncList;
  InstallFault fault;
  co_await ReadPackFileList(*this, reader, count, packName, fileIncList, &fault);
  if (fault.Failed()) {
    fail(fault);
    co_return;
  }
  // Every member is checked before the first byte is written, so a forged pack changes nothing.
  if (std::string line = FindPackMemberFault(reader, fileIncList); !line.empty()) {
    fail({UpdateRetCode::pack_file_broken, std::move(line)});
    co_return;
  }

  InstallSpan span;
  span.overall = std::max<std::int64_t>(1, VersionManCalcSize(verBegin, verLatest));
  span.done = VersionManCalcSize(verBegin, m_CurrentVersion);
  span.next = VersionManCalcSize(verBegin, m_currentNewVer);
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 0);
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::Total, static_cast<float>(span.done) / static_cast<float>(span.overall));
  if (count == 0) {
    SetInstallIndex(-1);
  } else {
    InstallCount = count;
    SetInstallIndex(1);
  }
  co_await engine::NextFrame{};

  // A stage left by an earlier attempt holds nothing the journal names.
  RemoveTree(strStageDir);
  InstallJournal journal;
  journal.target = m_currentNewVer;
  journal.base = BaseVersion();
  for (std::int32_t i = 0; i < count; ++i) {
    SetInstallIndex(i + 1);
    co_await engine::NextFrame{};
    co_await InstallMember(*this, reader, i, count, fileIncList, span, journal, &fault);
    if (fault.Failed()) {
      fail(fault);
      co_return;
    }
  }
  fault = CommitInstall(*this, reader, journal, packName);
  if (fault.Failed()) {
    fail(fault);
    co_return;
  }
  *result = UpdateRetCode::success;
}

engine::Routine Patcher::UpdateFileFromPack(std::string strPackFile, TORVEN_VER verBegin, TORVEN_VER verLatest,
                                            UpdateRetCode* result) {
  if (m_CurrentVersion.IsValid()) {
    TORVEN_VER current, base;
    if (!GetLocalVersion(current, base)) {
      *result = UpdateRetCode::torven_ver_err;
      co_return;
    }
    m_CurrentVersion = current;
  }
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 0);
  UpdateInfoUtil::SetPrepareWritingPack();
  SetInstallIndex(-1);
  co_await engine::NextFrame{};

  UpdateRetCode code = UpdateRetCode::success;
  co_await DoUpdateFrom7z(strPackFile, verBegin, verLatest, &code);
  if (code != UpdateRetCode::success) {
    FileOperate::DeleteFile(strUpdateIncFile);
    *result = code;
    co_return;
  }
  // The list reader refuses a target below the base before any member is written, and the
  // journal has already put the new record in force.
  const TORVEN_VER newVer = m_currentNewVer;
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 1);
  co_await engine::NextFrame{};
  UpdateInfoUtil::AddDownloadedSize(VersionManCalcSizeWithOBB(m_CurrentVersion, newVer));
  m_CurrentVersion = newVer;
  m_PackFileVer.VerFrom = newVer;
  m_PackFileVer.VerTo = newVer;
  *result = UpdateRetCode::success;
}

void Patcher::RecoverInterruptedInstall() {
  if (strInstallJournal.empty()) return;
  std::string text;
  if (!ReadWholeText(strInstallJournal, text)) {
    // No journal: nothing staged was ever meant to be in force.
    RemoveTree(strStageDir);
    return;
  }
  InstallJournal journal;
  bool committed = journal.Parse(text);
  if (!committed) LogString("Install journal unreadable; the install is thrown away");
  for (const auto& m : journal.members) {
    if (m.inPack && PackFunc::CalcPackFileMd5(m.name) != m.md5) {
      committed = false;
      break;
    }
  }
  if (!committed) {
    RemoveTree(strStageDir);
    FileOperate::DeleteFile(strInstallJournal);
    return;
  }
  // The pack entries are in force, so the install happened: bring the rest up to it. A staged
  // file already moved was moved by the run that was killed.
  for (const auto& m : journal.members) {
    if (m.inPack) continue;
    const std::string staged = strStageDir + m.name;
    std::error_code ec;
    if (!fs::exists(staged, ec)) continue;
    const std::string target = strLibDir + m.name;
    FileOperate::MakeDir(target);
    fs::rename(staged, target, ec);
    if (ec) {
      LogString("Fail to move the staged file " + m.name + ": " + ec.message());
      return;  // the journal stays, so the next start tries again
    }
    CrashPoint::Reach("staged-move");
  }
  if (SetLocalVersion(journal.target, journal.base) != UpdateRetCode::success) {
    LogString("Fail to write the version record after an install");
    return;
  }
  m_baseVer = journal.base;
  CrashPoint::Reach("before-journal-delete");
  FileOperate::DeleteFile(strInstallJournal);
  RemoveTree(strStageDir);
}

}  // namespace client
