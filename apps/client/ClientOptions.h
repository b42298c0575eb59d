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
    bool help = false;
};

struct ParsedOptions {
    std::optional<ClientOptions> options;  // empty on a bad command line
    std::string error;                     // why, for the user
};

ParsedOptions ParseClientOptions(const std::vector<std::string>& args);
const char* ClientUsage();

}  // namespace client
