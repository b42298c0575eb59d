// A typed template manager as the data checks' registry hands it out: the kind's store plus
// decoding of every record, encoding back, and what was read from which file.
#pragma once

#include <cstdint>
#include <vector>

#include "templates/ITemplateDataManager.h"
#include "templates/TemplateFileInfo.h"

namespace client {

class ITemplateManager : public ITemplateDataManager {
 public:
  // Decodes every stored record; with bCleanData the encoded records are dropped afterwards.
  // Throws DataException on a record that does not decode.
  virtual void ParseTemplateAll(bool bCleanData) = 0;
  // Encodes every decoded record and stores the bytes under its tid.
  virtual void UpdateTemplateDataFromTemplate() = 0;
  virtual float GetHeaderVersion() const = 0;
  virtual std::int32_t GetHeaderData() const = 0;
  virtual const std::vector<TemplateFileInfo>& GetTemplateFileInfoList() const = 0;
};

}  // namespace client
