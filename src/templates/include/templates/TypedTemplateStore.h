// The encoded half of a typed manager, the same for every kind: reading the kind's data files (or
// scene files) with the file info of each, the header of the last file, and the tid to bytes map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "templates/TemplateFileInfo.h"
#include "templates/TidMap.h"

namespace client {

class TypedTemplateStore {
 public:
  // `recordName` names the kind's record class in the duplicate-tid error.
  explicit TypedTemplateStore(std::string recordName) : recordName_(std::move(recordName)) {}

  // Reads one data file. A missing file adds nothing (no file info); a cut file keeps its
  // records, logs the length error and adds its file info. Throws DataException on a duplicate
  // tid or a negative record length, without adding the file info; the records before stay.
  void LoadFromBin(std::string_view filePathName, bool isClearOldData);
  // Reads one scene template file: one tid, then one record filling the rest of the file.
  void LoadSceneFromBin(std::string_view filePathName, bool isClearOldData);

  const TemplateDataMap& DataMap() const { return data_; }
  TemplateDataMap& DataMap() { return data_; }
  const std::vector<TemplateFileInfo>& FileInfoList() const { return fileInfos_; }
  float HeaderVersion() const { return headerVersion_; }
  std::int32_t HeaderData() const { return headerData_; }
  const std::string& RecordName() const { return recordName_; }

  // Empties the records and the file infos (the header stays as read).
  void ClearStore();

 private:
  void Load(std::string_view filePathName, bool sceneFile);

  std::string recordName_;
  TemplateDataMap data_;
  std::vector<TemplateFileInfo> fileInfos_;
  float headerVersion_ = 0.0F;
  std::int32_t headerData_ = 0;
};

}  // namespace client
