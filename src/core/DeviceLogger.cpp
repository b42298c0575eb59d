/*
 * Appends time-stamped lines to a size-limited text file, from any thread. The single instance is
 * created on first use, which fixes its path and removes the file left by the previous run. One
 * mutex guards the file and its budget, another the configured directory.
 */
#include "core/DeviceLogger.h"

#include <mutex>
#include <string>

#include "core/LineFile.h"
#include "core/TimeText.h"
#include "engine/Engine.h"

namespace client {

namespace {

std::mutex& DeviceLogLock() {
  static std::mutex lock;
  return lock;
}

std::mutex& DirectoryLock() {
  static std::mutex lock;
  return lock;
}

std::filesystem::path& ConfiguredDirectory() {
  static std::filesystem::path directory;
  return directory;
}

}  // namespace

void DeviceLogger::SetPersistentDataDirectory(std::filesystem::path directory) {
  // Has to run before the first Instance() call, because the path is not looked up again
  // afterwards.
  const std::lock_guard<std::mutex> lock(DirectoryLock());
  ConfiguredDirectory() = std::move(directory);
}

DeviceLogger& DeviceLogger::Instance() {
  static DeviceLogger instance([] {
    // This lock is released when the lambda returns, before the constructor takes the file lock,
    // so the two are not held together.
    const std::lock_guard<std::mutex> lock(DirectoryLock());
    std::filesystem::path directory = ConfiguredDirectory();
    if (directory.empty() && engine::Engine::Current() != nullptr) {
      directory = engine::Engine::Current()->GetApplication().PersistentDataPath();
    }
    return directory / "DeviceLog.txt";
  }());
  return instance;
}

DeviceLogger::DeviceLogger(std::filesystem::path file, std::uintmax_t maxBytes)
    : path_(std::move(file)), budget_(maxBytes) {
  const std::lock_guard<std::mutex> lock(DeviceLogLock());
  LineFile::Remove(path_);
}

void DeviceLogger::WriteLog(std::string_view message) const {
  // The line is built in a local buffer: this runs on worker threads too.
  std::string line = "[";
  line += TimeText::TimeOfDay(TimeText::Clock::now());
  line += "]\t";
  line.append(message);
  const std::lock_guard<std::mutex> lock(DeviceLogLock());
  budget_.Append(path_, line, [&] {
    // Keeps everything up to and including the tab, so the notice has the same "[time]" prefix as
    // the line it replaces.
    return line.substr(0, line.find('\t') + 1) +
           NiloText::FormatLocal("DeviceLog.txt reached its size limit of {0} bytes; later lines are dropped until "
                                 "the next start",
                                 budget_.Limit());
  });
}

}  // namespace client
