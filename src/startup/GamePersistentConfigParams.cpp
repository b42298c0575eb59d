/*
 * Keeps BGMVolume in a one-line text file: WriteToFile replaces the file and ReadFromFile takes
 * its first line back.
 */
#include "startup/GamePersistentConfigParams.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "engine/Engine.h"

namespace client {

// Without a running engine the path falls back to the current directory.
std::filesystem::path GamePersistentConfigParams::FilePath() {
  const engine::Engine* engine = engine::Engine::Current();
  const std::filesystem::path dir = engine != nullptr ? engine->GetApplication().PersistentDataPath() : ".";
  return dir / "sysconfig.txt";
}

bool GamePersistentConfigParams::ReadFromFile() {
  const std::filesystem::path file = FilePath();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return false;
  std::ifstream in(file);
  if (!in) {
    NiloDebuger::LogErrorFormat("Exception occurs {0}", "cannot open " + file.string());
    return false;
  }
  std::string line;
  if (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty or unparsable line leaves BGMVolume alone, yet the result is still true: it means
    // the file could be opened.
    if (const auto volume = ConfigValueParse::Float(line)) BGMVolume = *volume;
  }
  return true;
}

void GamePersistentConfigParams::WriteToFile() const {
  const std::filesystem::path file = FilePath();
  std::ofstream out(file, std::ios::trunc);
  std::ostringstream text;
  // Default stream precision keeps six significant digits, so 0.1234567 is stored as 0.123457.
  text << BGMVolume;
  out << text.str() << '\n';
  if (!out) NiloDebuger::LogErrorFormat("Exception occurs {0}", "cannot write " + file.string());
}

}  // namespace client
