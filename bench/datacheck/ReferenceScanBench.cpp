// The UI-use scan of the data check over 2,000 Lua files and 400 panel classes, against a plain
// read of the same files (open, fstat, read, close) in the same run ("vs_read"): the scan reads each line once whatever
// the number of classes, so it should stay within a few times the read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datacheck/LuaPrefabCheck.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr int kClasses = 400;

struct Sources {
  fs::path root;
  std::vector<std::string> files;
  Sources() {
    std::string pattern = (fs::temp_directory_path() / "datacheck-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    for (int f = 0; f < kFiles; ++f) {
      std::ostringstream text;
      text << "local Lplus = require \"Lplus\"\nlocal M = Lplus.Class(\"M" << f << "\")\n";
      for (int l = 0; l < 60; ++l) {
        text << "\tlocal v" << l << " = self:GetUIObject(\"Btn_" << l << "\") -- control " << l << "\n";
        if (l % 20 == 0) text << "\tgame:OpenPanel(\"CPanel" << (f * 7 + l) % (kClasses * 2) << "\")\n";
      }
      const fs::path file = root / ("File" + std::to_string(f) + ".lua");
      std::ofstream(file) << text.str();
      files.push_back(file.string());
    }
  }
  ~Sources() { fs::remove_all(root); }
};

void Classes(client::LuaPrefabCheck& check) {
  check._MapLuaClass.clear();
  for (int c = 0; c < kClasses; ++c) {
    client::CLuaClass* luaClass = check.AddLuaClass("CPanel" + std::to_string(c));
    luaClass->strName = "CPanel" + std::to_string(c);
    luaClass->fileName = "GUI/CPanel" + std::to_string(c) + ".lua";
    luaClass->prefabPath = "Panel_" + std::to_string(c);
  }
}

// The least a reader of the whole file must do: open, size it, one read into a buffer kept
// between files, close.
size_t PlainRead(const std::string& file) {
  static std::string buffer;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  size_t done = 0;
  if (::fstat(fd, &info) == 0) {
    buffer.resize(static_cast<size_t>(info.st_size));
    while (done < buffer.size()) {
      const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
  }
  ::close(fd);
  return done;
}

void BM_ReferenceScan(benchmark::State& state) {
  static const Sources sources;
  client::LuaPrefabCheck& check = client::LuaPrefabCheck::Instance();
  using Clock = std::chrono::steady_clock;
  double scanSeconds = 0;
  double readSeconds = 0;
  for (auto _ : state) {
    Classes(check);
    const auto t0 = Clock::now();
    for (const std::string& file : sources.files) check.CheckReferenced(file, check._MapLuaClass);
    const auto t1 = Clock::now();
    size_t bytes = 0;
    for (const std::string& file : sources.files) bytes += PlainRead(file);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(bytes);
    scanSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  int referenced = 0;
  for (const auto& [name, luaClass] : check._MapLuaClass) referenced += luaClass->isReferenced ? 1 : 0;
  if (referenced == 0) state.SkipWithError("the scan marked no class");
  state.counters["vs_read"] = readSeconds > 0 ? scanSeconds / readSeconds : 0;
  state.counters["referenced"] = referenced;
}
BENCHMARK(BM_ReferenceScan)->Unit(benchmark::kMillisecond);

}  // namespace

