#include "engine/SystemInfo.h"

namespace engine {

const char* DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown: return "Unknown";
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
    }
    return "Unknown";
}

std::string SystemInfo::ResolutionText() const {
    return std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + " @ " + std::to_string(refreshRate) +
           "Hz";
}

}  // namespace engine
