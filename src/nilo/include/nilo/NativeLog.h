// The native log of the game: one text line per call, appended to a file in the temporary root,
// written from any thread. Start-up writes here before the client's own log facade exists.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace nilo {

class NativeLog {
public:
  // The file that NILO_LogString appends to: "<temporary root>/nilo.log" once NILO_Init ran.
  static NativeLog& Instance();

  // Starts a new file (the old one, when present, is kept as "nilo.log.old").
  void Open(const std::filesystem::path& file);
  void Close();
  // Appends the text and a line end; embedded line ends are kept, so one call stays one record.
  // Without an open file the line goes to standard error, so nothing is lost at start-up.
  void Write(std::string_view line);
  std::filesystem::path FilePath() const;

private:
  mutable std::mutex mutex_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace nilo
