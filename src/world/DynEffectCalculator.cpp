/*
 * Works out whether the server clock stands in the morning, day, dusk or night of a repeating
 * cycle, and how long a blend into each phase lasts. Phase lengths come from an XML config read on
 * first use. The cycle is counted from an open time that starts as the client clock at
 * construction and is replaced when SetServerStartTime parses a valid text. Clock values are in
 * milliseconds and are divided down to seconds before they meet the configured lengths.
 */
#include "world/DynEffectCalculator.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/ClientClock.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "world/WorldServices.h"

namespace client {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count with the year before, so a leap day falls at the end of the shifted
  // year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day within a year that begins on 1 March: that day gives 0, and 1 January gives (153 * 10 + 2)
  // / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<double> ParseOpenTime(const std::string& text) {
  if (text.size() != 19) return std::nullopt;
  const char sep = text[4];
  if ((sep != '-' && sep != '/') || text[7] != sep || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const auto number = [&text](size_t at, size_t length) -> int {
    // A non-digit gives -1, which the range checks below refuse.
    int value = 0;
    for (size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return (static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second) * 1000.0;
}

}  // namespace

DynEffectCalculator::DynEffectCalculator() : _ServerOpenTimeMs(ClientClock::GetClientTime()) {}

void DynEffectCalculator::Init() {
  if (_WeatherTimeConfig) return;
  // Created before the read, so a failed load is not tried again and callers still have a TimeData
  // to read.
  _WeatherTimeConfig = std::make_unique<WeatherTimeConifg>();
  const WorldServices& world = WorldServices::Current();
  const std::string path = world.ConfigPath() + "/WeatherTimeConfigXml.xml";
  const std::optional<std::string> text =
      world.readConfigFile ? world.readConfigFile("WeatherTimeConfigXml.xml") : Util::ReadFileText(path);
  if (!text) {
    NiloDebuger::LogError("WeatherTimeConfigXml文件读取失败！ " + path);
    return;
  }
  if (!_WeatherTimeConfig->ParseFromXmlString(*text)) {
    NiloDebuger::LogError("WeatherTimeConfigXml文件解析失败！ " + path);
  }
}

DynamicEffectType DynEffectCalculator::GetDynamicEffectType() { return PhaseAt(ClientClock::GetServerTime()); }

DynamicEffectType DynEffectCalculator::PhaseAt(double serverMs) {
  Init();
  const WeatherTimeData& t = _WeatherTimeConfig->TimeData;
  const int32_t cycle = t.MorningLastTime + t.DustLastTime + t.DayLastTime + t.NightLastTime;
  // A cycle of no length has no phase to be in but the first.
  if (cycle <= 0) return DynamicEffectType::Morning;
  // fmod keeps the sign, so a time before opening comes out negative and is answered with Morning.
  // With lengths of 100, 200, 100 and 200 in phase order, 950 seconds after opening leaves 350,
  // which is Dusk.
  const double x = std::fmod((serverMs - _ServerOpenTimeMs) / 1000.0, static_cast<double>(cycle));
  if (x < 0.0) return DynamicEffectType::Morning;
  // Tested from the last phase backwards, so one lower bound settles each case. The Dust lengths
  // belong to the Dusk phase.
  if (x >= t.MorningLastTime + t.DayLastTime + t.DustLastTime) return DynamicEffectType::Night;
  if (x >= t.MorningLastTime + t.DayLastTime) return DynamicEffectType::Dusk;
  if (x >= t.MorningLastTime) return DynamicEffectType::Day;
  return DynamicEffectType::Morning;
}

int32_t DynEffectCalculator::GetDynamicEffectLerpTime(DynamicEffectType phase) {
  Init();
  const WeatherTimeData& t = _WeatherTimeConfig->TimeData;
  switch (phase) {
    case DynamicEffectType::Day:
      return t.DayLerpTime;
    case DynamicEffectType::Dusk:
      return t.DustLerpTime;
    case DynamicEffectType::Night:
      return t.NightLerpTime;
    case DynamicEffectType::Morning:
      return t.MorningLerpTime;
    default:
      return 0;
  }
}

int32_t DynEffectCalculator::RegionLerpTime() {
  Init();
  return _WeatherTimeConfig->TimeData.RegionLerpTime;
}

bool DynEffectCalculator::SetServerStartTime(const std::string& timeString, double /*currentServerTime*/) {
  const std::optional<double> parsed = ParseOpenTime(timeString);
  // Text that does not parse leaves the earlier open time in force.
  if (!parsed) {
    NiloDebuger::LogErrorFormat("SetServerStartTime: not a date and time: {0}", timeString);
    return false;
  }
  _ServerOpenTimeMs = *parsed;
  return true;
}

}  // namespace client
