/*
 * Appends time-stamped lines to one file for the whole process, and drops them while no path is
 * set. One lock covers both the path and the append, so the path cannot change during a write and
 * lines from several threads do not mix.
 */
#include "core/TextLogger.h"

#include <mutex>
#include <string>

#include "core/LineFile.h"
#include "core/TimeText.h"

namespace client {

namespace {

std::mutex& TextLogLock() {
  static std::mutex lock;
  return lock;
}

std::filesystem::path& TargetPath() {
  static std::filesystem::path path;
  return path;
}

}  // namespace

TextLogger& TextLogger::Instance() {
  static TextLogger instance;
  return instance;
}

void TextLogger::SetPath(std::filesystem::path path) {
  const std::lock_guard<std::mutex> lock(TextLogLock());
  TargetPath() = std::move(path);
}

std::filesystem::path TextLogger::Path() {
  const std::lock_guard<std::mutex> lock(TextLogLock());
  return TargetPath();
}

void TextLogger::WriteLine(std::string_view message) const {
  // The line is built before locking to keep the lock short, so two threads' lines may land
  // slightly out of time order.
  std::string line = "[";
  line += TimeText::TimeOfDay(TimeText::Clock::now());
  line += "]\t";
  line.append(message);
  const std::lock_guard<std::mutex> lock(TextLogLock());
  if (TargetPath().empty()) {
    return;
  }
  LineFile::AppendLine(TargetPath(), line);
}

}  // namespace client
