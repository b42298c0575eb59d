// datacheck --tree <dir> [--scene <check scene template>]
// Checks the game data of a development tree and writes its reports into
// "<dir>/CheckResult_GameData/".
#include <cstdio>
#include <string>
#include <vector>

#include "datacheck/DataCheckRun.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  client::DataCheckRunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--tree" && hasValue) {
      options.tree = args[++i];
    } else if (args[i] == "--scene" && hasValue) {
      options.scene = args[++i];
    } else {
      std::fprintf(stderr, "datacheck: unknown or incomplete argument %s\nusage: datacheck --tree <dir> [--scene <file>]\n",
                   args[i].c_str());
      return client::kDataCheckExitBadArgument;
    }
  }
  engine::Log::SetEchoToStderr(true);
  return client::RunDataCheck(options);
}
