// The data-check program mode: an engine in fixed-step mode over a development tree, the check
// scene loaded, run until the check has finished.
#pragma once

#include <filesystem>

namespace client {

inline constexpr int kDataCheckExitOk = 0;
inline constexpr int kDataCheckExitBadArgument = 2;
inline constexpr int kDataCheckExitNoGameRes = 3;
inline constexpr int kDataCheckExitUnfinished = 4;
// Every step ran, but a data file could not be read whole (the step's text report names it).
inline constexpr int kDataCheckExitDamagedData = 5;
// Step n (1 to 11) failed and ended the run: the status is kDataCheckExitStepFailed + n.
inline constexpr int kDataCheckExitStepFailed = 10;

struct DataCheckRunOptions {
  std::filesystem::path tree;   // holds "GameRes/" and "Client/Data/"
  std::filesystem::path scene;  // the check scene template; empty takes "<tree>/CheckScene.json"
  long maxFrames = 1000000;     // a run that has not finished by then ends with kDataCheckExitUnfinished
};

int RunDataCheck(const DataCheckRunOptions& options);

}  // namespace client
