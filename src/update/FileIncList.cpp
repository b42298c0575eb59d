/*
 * Parses the list file of an update pack into a map from file name to MD5 and decides whether the
 * pack fits the installed version. ReadIncFileList checks the header line first and then hands the
 * entries to AddFile; GetFileMd5 answers look-ups afterwards. Callers must go by the return code:
 * a failure among the entries leaves newVer and the entries read so far in place.
 */
#include "update/FileIncList.h"

#include <fstream>
#include <iterator>

#include "TextFields.h"

namespace client {

bool FileIncList::AddFile(const std::string& md5, const std::string& filename) {
  // emplace keeps the first entry, so a repeated name is reported by an exception, which
  // ReadIncFileList turns into fail.
  if (!m_FileMap.emplace(filename, SFileIncEntry{textfields::LowerCase(md5), filename}).second)
    throw std::invalid_argument("file listed twice: " + filename);
  return true;
}

bool FileIncList::GetFileMd5(const std::string& filename, std::string& md5) const {
  auto it = m_FileMap.find(filename);
  // A request for "a.txt" also finds an entry listed as "./a.txt"; the reverse is not tried.
  if (it == m_FileMap.end()) it = m_FileMap.find("./" + filename);
  if (it == m_FileMap.end()) {
    md5.clear();
    return false;
  }
  md5 = it->second.Md5;
  return true;
}

UpdateRetCode ReadIncFileList(const std::string& strFile, const TORVEN_VER& currentVersion,
                              const TORVEN_VER& baseVersion, FileIncList& fileIncList, TORVEN_VER& newVer) {
  newVer = TORVEN_VER();
  fileIncList = FileIncList();
  std::ifstream in(strFile, std::ios::binary);
  if (!in.is_open()) return UpdateRetCode::fail;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return UpdateRetCode::fail;
  const auto lines = textfields::SplitLines(text);

  if (lines.empty() || lines[0].empty()) return UpdateRetCode::patcher_invalid_ver_file;
  const auto head = textfields::SplitFields(lines[0]);
  if (head.size() < 5 || head[0] != "#") return UpdateRetCode::patcher_invalid_ver_file;
  // A version that does not parse would leave a half-set target that could pass the checks below.
  TORVEN_VER from, to;
  if (!from.Parse(head[1]) || !to.Parse(head[2])) return UpdateRetCode::patcher_invalid_ver_file;
  if (currentVersion < from) return UpdateRetCode::patcher_version_too_new;
  if (currentVersion > to || currentVersion == to) return UpdateRetCode::patcher_version_too_old;
  // Checked here, before any member is written, so a refused pack leaves nothing behind.
  if (to < baseVersion) return UpdateRetCode::patcher_version_too_old;
  newVer = to;

  try {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      if (line.empty()) throw std::invalid_argument("empty line " + std::to_string(i + 1));
      if (line.front() == '#') continue;
      const auto fields = textfields::SplitFields(line);
      if (fields.size() < 2) return UpdateRetCode::patcher_invalid_ver_file;
      fileIncList.AddFile(std::string(fields[0]), std::string(fields[1]));
    }
  } catch (const std::invalid_argument&) {
    return UpdateRetCode::fail;
  }
  return UpdateRetCode::success;
}

}  // namespace client
