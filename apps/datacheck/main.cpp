// datacheck --tree <dir> [--scene <check scene template>]
// Checks the game data of a development tree and writes its reports into
// "<dir>/CheckResult_GameData/".
#include <cstdio>
#include <string>
#include <vector>

#include "datacheck/DataCheckRun.h"
#include "engine/Log.h"

namespace {

// Takes the stream as a parameter because a --help request prints to stdout, while a bad argument
// prints the same text to stderr.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: datacheck --tree <dir> [--scene <file>]\n"
               "  --tree <dir>     the development tree (\"GameRes/\", \"Client/Data/\"); reports go to\n"
               "                   <dir>/CheckResult_GameData/\n"
               "  --scene <file>   the check scene (default <dir>/CheckScene.json)\n"
               "exit status:\n"
               "  0      every step ran\n"
               "  2      a bad argument or an unreadable check scene\n"
               "  3      the tree has no GameRes folder\n"
               "  4      the check did not finish\n"
               "  5      every step ran, but a data file could not be read whole (named in the\n"
               "         step's text report and on stderr)\n"
               "  11-21  step 1 to 11 failed and ended the run (10 + the step; stderr says why)\n");
}

}  // namespace

// Reads the arguments from left to right and returns at the first one it cannot use, so
// RunDataCheck is reached only when the whole line was accepted.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  client::DataCheckRunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    // A flag that ends the line has no value, so a trailing --tree falls through to the last
    // branch and is reported there as incomplete.
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--tree" && hasValue) {
      // Moving i past the value keeps it from being read as a flag in the next round.
      options.tree = args[++i];
    } else if (args[i] == "--scene" && hasValue) {
      options.scene = args[++i];
    } else if (args[i] == "--help") {
      PrintUsage(stdout);
      return client::kDataCheckExitOk;
    } else {
      std::fprintf(stderr, "datacheck: unknown or incomplete argument %s\n", args[i].c_str());
      PrintUsage(stderr);
      return client::kDataCheckExitBadArgument;
    }
  }
  // Switched on before the run, since the usage text points to stderr for the reason a step
  // failed.
  engine::Log::SetEchoToStderr(true);
  return client::RunDataCheck(options);
}
