// The raw store of one template kind: tid to encoded record, in file order. The host never
// decodes these records; it hands them to the scripts one at a time.
#pragma once

#include <cstdint>
#include <string>

#include "templates/ITemplateDataManager.h"

namespace client {

class BaseDataManager : public ITemplateDataManager {
 public:
  // Reads one data file into the store. A missing file changes nothing; a cut file keeps the
  // records before the cut and logs the length error. Throws DataException on a duplicate tid,
  // after which the store holds a partial file and must be dropped by the caller.
  void LoadFromBin(const std::string& filePathName);

  const TemplateDataMap& GetTemplateDataMap() const override { return data_; }
  const std::string* GetTemplateData(std::int32_t tid) const override { return data_.Find(tid); }
  void Clear() override { data_.Clear(); }

  float GetHeaderVersion() const { return headerVersion_; }
  std::int32_t GetHeaderData() const { return headerData_; }
  // The bytes of all stored records.
  std::size_t GetTotalDataMemory() const;

 private:
  TemplateDataMap data_;
  float headerVersion_ = 0.0F;
  std::int32_t headerData_ = 0;
};

}  // namespace client
