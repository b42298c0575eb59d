#include "templates/TypedTemplateStore.h"

#include "TemplateFileRead.h"
#include "TemplateLog.h"
#include "core/DataException.h"

namespace client {

void TypedTemplateStore::LoadFromBin(std::string_view filePathName, bool isClearOldData) {
  if (isClearOldData) {
    ClearStore();
  }
  Load(filePathName, false);
}

void TypedTemplateStore::LoadSceneFromBin(std::string_view filePathName, bool isClearOldData) {
  if (isClearOldData) {
    ClearStore();
  }
  Load(filePathName, true);
}

void TypedTemplateStore::ClearStore() {
  data_.Clear();
  fileInfos_.clear();
}

void TypedTemplateStore::Load(std::string_view filePathName, bool sceneFile) {
  const std::optional<TemplateFileRead> read = ReadTemplateFile(
      filePathName, sceneFile ? TemplateFileLayout::SceneFile : TemplateFileLayout::DataFile);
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
  TemplateFileInfo info;
  data_.Reserve(data_.Size() + contents.records.size());
  for (const TemplateFileRecord& record : contents.records) {
    if (!data_.Add(record.tid, std::string(record.bytes))) {
      throw DataException(
          TemplateLog::Format("重复的 {0} ID({1})", {recordName_, std::to_string(record.tid)}));
    }
    info.KeyList.push_back(record.tid);
  }
  if (contents.end == TemplateFileEnd::NegativeLength) {
    throw DataException(TemplateLog::Format("The length of data file {0} is error, {1}",
                                            {read->fullPath, contents.error}));
  }
  read->LogLengthError();
  fileInfos_.push_back(std::move(info));
}

}  // namespace client
