#include "update/UpdatePromotionParams.h"


#include <pugixml.hpp>

#include "core/DeviceLogger.h"
#include "core/NiloText.h"

namespace client {

bool UpdatePromotionParams::ParseFromXmlString(std::string_view content) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(content.data(), content.size());
  if (!parsed) {
    DeviceLogger::Instance().WriteLogFormat("Exception {0}", std::string(parsed.description()));
    return false;
  }
  for (const pugi::xml_node child : doc.document_element().children()) {
    const std::string_view tag = child.name();
    auto& list = tag == "Video" ? VideoPaths : PicturePaths;
    if (tag != "Video" && tag != "Picture") continue;
    const pugi::xml_attribute path = child.attribute("path");
    list.push_back(path ? std::optional<std::string>(path.value()) : std::nullopt);
  }
  return true;
}

}  // namespace client
