// One data file read by a typed manager: the template ids it held, in file order, so the data
// checks can report per file.
#pragma once

#include <cstdint>
#include <vector>

namespace client {

struct TemplateFileInfo {
  std::vector<std::int32_t> KeyList;
};

}  // namespace client
