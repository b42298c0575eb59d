// The raw store of one template kind: tid to encoded record, in file order. The host never
// decodes these records; it hands them to the scripts one at a time, so it keeps each file's
// bytes whole and the records as views into them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "templates/TidMap.h"

namespace client {

class BaseDataManager {
 public:
  // Reads one data file into the store. A missing file changes nothing; a cut file keeps the
  // records before the cut and logs the length error. Throws DataException on a duplicate tid,
  // after which the store holds a partial file and must be dropped by the caller.
  void LoadFromBin(const std::string& filePathName);

  const TemplateDataViews& GetTemplateDataMap() const { return data_; }
  // The encoded record of `tid`, or null when the store has none.
  const std::string_view* GetTemplateData(std::int32_t tid) const { return data_.Find(tid); }
  void Clear();

  float GetHeaderVersion() const { return headerVersion_; }
  std::int32_t GetHeaderData() const { return headerData_; }
  // The bytes of all stored records.
  std::size_t GetTotalDataMemory() const;

 private:
  std::vector<std::unique_ptr<const char[]>> files_;  // what the views of data_ point into
  TemplateDataViews data_;
  float headerVersion_ = 0.0F;
  std::int32_t headerData_ = 0;
};

}  // namespace client
