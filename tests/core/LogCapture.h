// Collects what the log facade writes while it lives, one entry per message.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace client::test {

class LogCapture {
 public:
  LogCapture() { ::testing::internal::CaptureStderr(); }
  ~LogCapture() {
    if (!taken_) {
      ::testing::internal::GetCapturedStderr();
    }
  }
  // Every line written so far; ends the capture.
  std::vector<std::string> Lines() {
    taken_ = true;
    std::istringstream in(::testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

 private:
  bool taken_ = false;
};

}  // namespace client::test
