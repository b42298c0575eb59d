// The device facts a headless engine starts with: the memory and processors of the machine it
// runs on, read here from the kernel's own reports.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

// MemTotal of /proc/meminfo, in MB; -1 when it cannot be read.
long MemTotalMegabytes() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kilobytes = -1;
    while (in >> key) {
        if (key == "MemTotal:") {
            in >> kilobytes;
            return kilobytes / 1024;
        }
        in.ignore(1 << 12, '\n');
    }
    return -1;
}

// The "processor" entries of /proc/cpuinfo.
int CpuinfoProcessors() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.rfind("processor", 0) == 0 && line.find(':') != std::string::npos) ++count;
    }
    return count;
}

TEST(SystemInfo, AFreshEngineReportsThisMachine) {
    const long memory = MemTotalMegabytes();
    const int processors = CpuinfoProcessors();
    if (memory <= 0 || processors <= 0) GTEST_SKIP() << "no /proc/meminfo or /proc/cpuinfo here";
    engine::Engine engine;
    const engine::SystemInfo& info = engine.GetSystemInfo();
    // MemTotal and the page count round separately to whole megabytes.
    EXPECT_NEAR(info.systemMemorySize, memory, 1);
    EXPECT_EQ(info.processorCount, processors);
}

}  // namespace
