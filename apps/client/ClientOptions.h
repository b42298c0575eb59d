// The command line of the client program: where the game's data is, where the run writes, how
// long to run, real time or fixed step, which platform layer answers, and scripted input.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace client {

enum class ClientPlatform { Windows, Android };

struct ClientOptions {
    std::filesystem::path dataDir;  // empty: the bundled sample
    std::filesystem::path runDir;   // empty: a fresh temporary folder
    std::filesystem::path inputFile;  // scripted pointer input; empty: none
    std::optional<long> frames;
    std::optional<double> seconds;
    bool realtime = false;
    ClientPlatform platform = ClientPlatform::Windows;
    std::filesystem::path caFile;  // extra trusted roots for HTTPS, beside the system's
    std::filesystem::path javaAnswers;  // the scripted Java side of --platform android
    bool skipUpdate = false;  // developers' runs: no update servers are asked
    int answerBoxes = -1;     // developers' runs: 1 presses OK, 0 Cancel on every message box
    // Developers' runs: the named point of the update where the process kills itself, and at
    // which pass (for "download", at how many bytes of a file); empty: none.
    std::string crashAt;
    long crashAtCount = 1;
    bool help = false;
};

struct ParsedOptions {
    std::optional<ClientOptions> options;  // empty on a bad command line
    std::string error;                     // why, for the user
};

// The program's exit statuses, listed in ClientUsage.
enum ClientExit : int {
    kExitOk = 0,
    kExitBadCommandLine = 2,
    kExitNoData = 3,
    kExitSetupFailed = 4,
    kExitLuaBootFailed = 5,
    kExitGameNotStarted = 6,
};

ParsedOptions ParseClientOptions(const std::vector<std::string>& args);
const char* ClientUsage();

}  // namespace client
