// What the engine reports about the device: model, identifiers, memory, battery and screen.
// Headless, so every value is plain data that the platform layer or a test sets; the memory and
// processor figures start as this machine's own, since the scripts size their caches and the
// device report is read from them.
#pragma once

#include <string>

namespace engine {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

const char* DeviceTypeName(DeviceType type);

enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

// This machine's memory in MB and its online processors (at least 1 each when the system does not say).
int MachineMemoryMegabytes();
int MachineProcessorCount();

struct SystemInfo {
    std::string deviceModel = "Headless PC";
    std::string deviceName = "headless";
    std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
    std::string operatingSystem = "Linux";
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceType = "Null";
    std::string graphicsDeviceVendor = "None";
    int graphicsDeviceID = 0;
    int graphicsDeviceVendorID = 0;
    std::string processorType = "Headless CPU";
    DeviceType deviceType = DeviceType::Desktop;
    int systemMemorySize = MachineMemoryMegabytes();
    int graphicsMemorySize = 1024;  // MB
    int processorCount = MachineProcessorCount();
    // The device's language by the engine's names ("English", "Chinese", "ChineseSimplified",
    // "ChineseTraditional", ...).
    std::string systemLanguage = "English";
    float batteryLevel = -1.0f;     // 0..1, -1 when unknown
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    bool fullScreen = false;
    int refreshRate = 60;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;

    // The screen's size and mode change together, as the display applies them.
    void SetResolution(int width, int height, bool full) {
        screenWidth = width;
        screenHeight = height;
        fullScreen = full;
    }
    // The current resolution as the engine writes it: "1280 x 720 @ 60Hz".
    std::string ResolutionText() const;
};

}  // namespace engine
