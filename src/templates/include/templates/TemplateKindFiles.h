// Which data files the typed manager of a kind reads when it is made: the kind's own file, or the
// fixed file lists of the kinds split over several files, or none for the scene records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace client {

struct TemplateKindFiles {
  std::vector<std::string> files;
  bool isClearOldData = true;

  static TemplateKindFiles Of(std::string_view kind);
};

}  // namespace client
