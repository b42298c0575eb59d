// What the engine reports about the device: model, identifiers, memory, battery and screen.
// Headless, so every value is plain data that the platform layer or a test sets.
#pragma once

#include <string>

namespace engine {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

struct SystemInfo {
    std::string deviceModel = "Headless PC";
    std::string deviceName = "headless";
    std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
    std::string operatingSystem = "Linux";
    std::string graphicsDeviceName = "Null Device";
    int systemMemorySize = 4096;    // MB
    int graphicsMemorySize = 1024;  // MB
    int processorCount = 4;
    float batteryLevel = -1.0f;     // 0..1, -1 when unknown
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

}  // namespace engine
