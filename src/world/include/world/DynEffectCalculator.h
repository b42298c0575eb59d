// The server-wide day cycle: which phase (Morning, Day, Dusk, Night) the server time is in, counted
// from the server's opening time with the phase durations of the time file.
#pragma once

#include <memory>
#include <string>

#include "world/WeatherData.h"
#include "world/WeatherTimeConifg.h"

namespace client {

class DynEffectCalculator {
 public:
  DynEffectCalculator();

  // Reads the time file once, while none is read.
  void Init();
  DynamicEffectType GetDynamicEffectType();
  // The phase for `serverMs` (milliseconds since 1970 on the server clock).
  DynamicEffectType PhaseAt(double serverMs);
  int32_t GetDynamicEffectLerpTime(DynamicEffectType phase);
  int32_t RegionLerpTime();
  bool SetServerStartTime(const std::string& timeString, double currentServerTime);
  void Release() { _WeatherTimeConfig.reset(); }

  double ServerOpenTimeMs() const { return _ServerOpenTimeMs; }
  const WeatherTimeConifg* TimeConfig() const { return _WeatherTimeConfig.get(); }

 private:
  std::unique_ptr<WeatherTimeConifg> _WeatherTimeConfig;
  double _ServerOpenTimeMs = 0.0;
};

}  // namespace client
