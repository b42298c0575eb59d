#include "templates/BaseDataManager.h"

#include "TemplateFileRead.h"
#include "TemplateLog.h"
#include "core/DataException.h"

namespace client {

void BaseDataManager::LoadFromBin(const std::string& filePathName) {
  std::optional<TemplateFileRead> read = ReadTemplateFile(filePathName, TemplateFileLayout::DataFile);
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
  // The bytes move into the store first: the views stored below point into them.
  files_.push_back(std::move(read->bytes));
  data_.Reserve(data_.Size() + contents.records.size());
  for (const TemplateFileRecord& record : contents.records) {
    if (!data_.Add(record.tid, record.bytes)) {
      throw DataException(TemplateLog::Format("重复的 {0} ID({1})",
                                              {read->fullPath, std::to_string(record.tid)}));
    }
  }
  // A damaged tail is reported once the records before it are stored; they stay usable.
  read->LogLengthError();
}

void BaseDataManager::Clear() {
  data_.Clear();
  files_.clear();
}

std::size_t BaseDataManager::GetTotalDataMemory() const {
  std::size_t total = 0;
  data_.ForEach([&total](std::int32_t, const std::string_view bytes) { total += bytes.size(); });
  return total;
}

}  // namespace client
