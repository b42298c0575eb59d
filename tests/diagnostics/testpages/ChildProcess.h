// Runs a fatal failure in a forked child with its standard output and error caught in files, so a
// test sees how the process ended and what it wrote on the way down.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace client::test {

struct ChildRun {
  int status = 0;
  std::string out;
  std::string err;

  bool Aborted() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT; }
  std::string Describe() const {
    return "status " + std::to_string(status) + "\nstdout:\n" + out + "\nstderr:\n" + err;
  }
};

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline ChildRun RunInChild(const std::function<void()>& body) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("testpages-child-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path outPath = folder / "out.txt";
  const std::filesystem::path errPath = folder / "err.txt";
  std::fflush(stdout);
  std::fflush(stderr);
  ChildRun run;
  const pid_t child = ::fork();
  if (child == 0) {
    if (std::freopen(outPath.c_str(), "w", stdout) == nullptr || std::freopen(errPath.c_str(), "w", stderr) == nullptr) {
      ::_exit(3);
    }
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    // Reached only when the body did not end the process.
    ::_exit(0);
  }
  EXPECT_GT(child, 0) << "fork failed";
  if (child > 0) ::waitpid(child, &run.status, 0);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  std::filesystem::remove_all(folder);
  return run;
}

}  // namespace client::test
