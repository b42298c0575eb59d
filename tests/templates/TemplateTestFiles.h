// Test support: template files held in memory behind the template file source, the errors
// written to the client log while it lives, and builders for well-formed and damaged data files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "templates/Path.h"
#include "templates/TemplateFileSource.h"
#include "templates/TemplateFileWriter.h"

namespace client::testing {

class TemplateTestFiles {
 public:
  // Files live below "res/" with the "CN" folders ("res/Data/<name>").
  TemplateTestFiles()
      : level_(NiloDebuger::GameLogLevel()),
        errorLog_([this](const std::string& condition, const std::string&, engine::LogType type) {
          if (type == engine::LogType::Error) {
            errors_.push_back(condition);
          }
        }) {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    Template::Path::SetForLanguage("res", "CN");
    TemplateFileSource::SetReadFunction([this](const std::string& path) {
      ++reads_[path];
      const auto found = files_.find(path);
      return found == files_.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
  }
  ~TemplateTestFiles() {
    TemplateFileSource::SetReadFunction({});
    NiloDebuger::SetGameLogLevel(level_);
    Template::Path::BasePath.reset();
    Template::Path::BinPath = "Data/";
    Template::Path::LocalePath = "Data/";
  }
  TemplateTestFiles(const TemplateTestFiles&) = delete;
  TemplateTestFiles& operator=(const TemplateTestFiles&) = delete;

  void Put(const std::string& fullPath, std::string bytes) { files_[fullPath] = std::move(bytes); }
  // A data file in "res/Data/" from (tid, record bytes) rows.
  void PutData(const std::string& name, const std::vector<std::pair<std::int32_t, std::string>>& rows,
               float version = 1.5F, std::int32_t data = 7) {
    Put("res/Data/" + name, DataFile(rows, version, data));
  }
  int Reads(const std::string& fullPath) const {
    const auto found = reads_.find(fullPath);
    return found == reads_.end() ? 0 : found->second;
  }
  const std::vector<std::string>& Errors() const { return errors_; }

  static std::string DataFile(const std::vector<std::pair<std::int32_t, std::string>>& rows,
                              float version = 1.5F, std::int32_t data = 7) {
    TemplateFileWriter writer(version, data);
    for (const auto& [tid, bytes] : rows) {
      writer.AddRecord(tid, bytes);
    }
    return writer.Bytes();
  }
  static std::string Int32(std::int32_t value) {
    std::string out;
    TemplateFileWriter::AppendInt32(out, value);
    return out;
  }

 private:
  std::map<std::string, std::string> files_;
  std::map<std::string, int> reads_;
  std::vector<std::string> errors_;
  LogLevel level_;
  engine::Log::Subscription errorLog_;
};

}  // namespace client::testing
