// The file list of one update pack (its "inc" member): the versions the pack leads from and to,
// and the MD5 of every member as stored in the archive. Digests are kept in lower case, the form
// every comparison uses.
//
//   # <from> <to> <x> <y>        header; the last two fields are not read
//   # any comment
//   <md5> <member name>          one per member; fields split by single blanks or tabs
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "update/TorvenVer.h"
#include "update/UpdateRetCode.h"

namespace client {

class FileIncList {
 public:
  struct SFileIncEntry {
    std::string Md5;
    std::string FileName;
  };

  // Throws std::invalid_argument for a name that is already listed.
  bool AddFile(const std::string& md5, const std::string& filename);
  // Also finds an entry written as "./" + filename.
  bool GetFileMd5(const std::string& filename, std::string& md5) const;
  void Clear() { m_FileMap.clear(); }
  std::size_t Size() const { return m_FileMap.size(); }

 private:
  std::map<std::string, SFileIncEntry> m_FileMap;
};

// Reads a written-out file list against the installed and the base version: 0, 1 (unreadable,
// an empty line, a repeated name), 407 (malformed, a header version that does not parse), 408
// (starts above the installed version) or 409 (ends at or below the installed version, or below
// the base version, so nothing of it is ever written).
UpdateRetCode ReadIncFileList(const std::string& strFile, const TORVEN_VER& currentVersion,
                              const TORVEN_VER& baseVersion, FileIncList& fileIncList, TORVEN_VER& newVer);

}  // namespace client
