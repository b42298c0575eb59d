// The day cycle's file "WeatherTimeConfigXml.xml": how long each phase lasts and how many seconds
// the blend into it takes, plus the blend time of a light-region change, all whole seconds.
#pragma once

#include <cstdint>
#include <string_view>

namespace client {

struct WeatherTimeData {
  int32_t MorningLastTime = 300;
  int32_t MorningLerpTime = 60;
  int32_t DayLastTime = 600;
  int32_t DayLerpTime = 60;
  int32_t DustLastTime = 300;
  int32_t DustLerpTime = 60;
  int32_t NightLastTime = 480;
  int32_t NightLerpTime = 60;
  int32_t RegionLerpTime = 10;
};

class WeatherTimeConifg {
 public:
  bool ParseFromXmlString(std::string_view content);
  static void WriteErrorLog(std::string_view method, std::string_view field);
  static void WriteUnknownLog(std::string_view method, std::string_view field);

  WeatherTimeData TimeData;
};

}  // namespace client
