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
  // A damaged end (a negative length among them) keeps the records read before it, as the raw
  // store does: losing a whole kind to one bad record would stop the data checks cold.
  read->LogLengthError();
  fileInfos_.push_back(std::move(info));
}

}  // namespace client
