// The sample game server: listens on loopback and answers the sample game's protocol until it is
// stopped (Ctrl-C) or, with --seconds, for a fixed time.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "gameserver/GameServer.h"

namespace {

// Of a type that a signal handler may write; the handler does nothing but set it, and main's loop
// polls it.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) { stopRequested = 1; }

void PrintUsage() {
  std::cout << "gameserver [--address 127.0.0.1] [--port 7001] [--seconds S] [--port-file PATH]\n"
               "  Answers login, role move and ping of the sample game over the client's wire format.\n";
}

}  // namespace

int main(int argc, char** argv) {
  gameserver::GameServer::Options options;
  options.port = 7001;
  // The log has no limit and nothing here reads it, so keeping it would grow memory for the whole
  // run.
  options.keepLog = false;
  double seconds = 0;
  std::string portFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last falls through to the unknown-argument branch.
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      PrintUsage();
      return 0;
    } else if (arg == "--address" && hasValue) {
      options.address = argv[++i];
    } else if (arg == "--port" && hasValue) {
      const long port = std::strtol(argv[++i], nullptr, 10);
      // Checked while still a long: the cast to 16 bits would turn 65536 into 0.
      if (port < 0 || port > 65535) {
        std::cerr << "gameserver: bad port " << argv[i] << "\n";
        return 2;
      }
      options.port = static_cast<std::uint16_t>(port);
    } else if (arg == "--seconds" && hasValue) {
      seconds = std::strtod(argv[++i], nullptr);
    } else if (arg == "--port-file" && hasValue) {
      portFile = argv[++i];
    } else {
      std::cerr << "gameserver: unknown argument " << arg << "\n";
      PrintUsage();
      return 2;
    }
  }

  gameserver::GameServer server(options);
  // Set before Start so that the first accepted connection is logged too. The sink runs on the
  // server's socket thread.
  server.SetLogSink([](const std::string& line) { std::cout << "gameserver: " << line << std::endl; });
  if (!server.Start()) {
    std::cerr << "gameserver: cannot listen on " << options.address << ":" << options.port << ": "
              << server.LastError() << "\n";
    return 1;
  }
  std::cout << "gameserver: listening on " << options.address << ":" << server.Port() << std::endl;
  // Written once the server is listening, so a reader of the file can connect to that port; with
  // --port 0 it carries the port the system picked. If the file cannot be opened the server keeps
  // running.
  if (!portFile.empty()) {
    if (std::FILE* file = std::fopen(portFile.c_str(), "w")) {
      std::fprintf(file, "%u\n", static_cast<unsigned>(server.Port()));
      std::fclose(file);
    }
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A steady clock keeps the run time independent of changes to the system time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Zero or negative seconds mean no time limit. The short sleep bounds how long a signal or the
  // deadline waits to be noticed, about 50 ms.
  while (!stopRequested && (seconds <= 0 || std::chrono::steady_clock::now() < until))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.Stop();
  std::cout << "gameserver: stopped" << std::endl;
  return 0;
}
