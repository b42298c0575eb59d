/*
 * Reads the machine's memory and processor count through sysconf, and puts a device type or the
 * screen mode into words.
 */
#include "engine/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace engine {

int MachineMemoryMegabytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 when it cannot tell; the result then falls back to 1, so it is positive
    // in every case.
    if (pages <= 0 || pageSize <= 0) return 1;
    // Widened before multiplying, as the byte count may not fit a 32-bit long. 2097152 pages of
    // 4096 bytes give 8192.
    const long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::clamp<long long>(megabytes, 1, INT_MAX));
}

int MachineProcessorCount() {
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(std::min<long>(online, INT_MAX)) : 1;
}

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
