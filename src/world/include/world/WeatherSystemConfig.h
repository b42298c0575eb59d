// The looks file "WeatherConfigXml.xml": every "WeatherData" element of the root becomes one look,
// in file order. Values are attributes of the section elements; a value that is absent or does
// not read gives 0, false or a transparent black colour, never a failed parse.
#pragma once

#include <string_view>
#include <vector>

#include "world/WeatherData.h"

namespace client {

class WeatherSystemConfig {
 public:
  // Appends the looks of `content`; false (with the looks read so far kept) when the text is no XML.
  bool ParseFromXmlString(std::string_view content);
  // The first look whose id is `effectID`, or null.
  const WeatherData* Find(int32_t effectID) const;

  std::vector<WeatherData> WeatherDataList;
};

// The colour syntax of the looks file (numbers and switches read as every configuration value
// does); nothing when the text does not read.
namespace weathervalue {
std::optional<LookColor> ParseColor(std::string_view text);
}  // namespace weathervalue

}  // namespace client
