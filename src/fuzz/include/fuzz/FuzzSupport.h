// What the libFuzzer programs share: how a fault found is reported, and the scratch folder of the
// programs whose parsers read files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// Says what broke, then aborts, which libFuzzer records as a fault with the input that caused it.
[[noreturn]] inline void Fail(const char* program, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program, why.c_str());
  std::abort();
}

// A folder of this run's own, in memory when the system has one (every input is written once or
// twice, and synced), removed when the run ends without a fault.
inline const std::string& WorkDir() {
  // Never destroyed, so the exit handler that removes the folder can still read its name.
  static const std::string& dir = *[] {
    auto* templ = new std::string((access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/client-fuzz-XXXXXX"));
    if (mkdtemp(templ->data()) == nullptr) Fail("fuzz", "no work folder");
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(WorkDir(), ignored);
    });
    return templ;
  }();
  return dir;
}

}  // namespace fuzz
