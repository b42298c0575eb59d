#include "templates/BaseDataManager.h"

#include "TemplateFileRead.h"
#include "TemplateLog.h"
#include "core/DataException.h"

namespace client {

void BaseDataManager::LoadFromBin(const std::string& filePathName) {
  const std::optional<TemplateFileRead> read =
      ReadTemplateFile(filePathName, TemplateFileLayout::DataFile);
  if (!read) {
    return;
  }
  const TemplateFileContents& contents = read->contents;
  if (contents.hasHeaderVersion) {
    headerVersion_ = contents.headerVersion;
  }
  if (contents.hasHeaderData) {
    headerData_ = contents.headerData;
  }
  for (const TemplateFileRecord& record : contents.records) {
    if (data_.Contains(record.tid)) {
      throw DataException(TemplateLog::Format("重复的 {0} ID({1})",
                                              {read->fullPath, std::to_string(record.tid)}));
    }
    data_.Set(record.tid, std::string(record.bytes));
  }
  // A damaged tail is reported once the records before it are stored; they stay usable.
  read->LogLengthError();
}

std::size_t BaseDataManager::GetTotalDataMemory() const {
  std::size_t total = 0;
  data_.ForEach([&total](std::int32_t, const std::string& bytes) { total += bytes.size(); });
  return total;
}

}  // namespace client
