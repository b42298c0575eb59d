// A store of one template kind's encoded records by template id: what the raw stores that serve
// the scripts and the typed managers of the data checks have in common.
#pragma once

#include <cstdint>
#include <string>

#include "templates/TidMap.h"

namespace client {

class ITemplateDataManager {
 public:
  virtual ~ITemplateDataManager() = default;

  virtual const TemplateDataMap& GetTemplateDataMap() const = 0;
  // The encoded record of `tid`, or null when the store has none.
  virtual const std::string* GetTemplateData(std::int32_t tid) const = 0;
  virtual void Clear() = 0;
};

}  // namespace client
