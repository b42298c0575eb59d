// The promotion lists of the update screen, read from the packaged "UpdatePromotionConfig": every
// "Video" and "Picture" child of the root, in document order, by its "path" attribute.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

class UpdatePromotionParams {
 public:
  // A path attribute that is absent is kept as "no path", so the lists stay in step with the file.
  std::vector<std::optional<std::string>> VideoPaths;
  std::vector<std::optional<std::string>> PicturePaths;

  // Appends to the lists (a second read appends again). False, with "Exception {0}" in the device
  // log, when the text is not XML; what was read before the error stays.
  bool ParseFromXmlString(std::string_view content);
};

}  // namespace client
