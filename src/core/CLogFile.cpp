/*
 * Receives engine log messages from any thread and sends them to two places: a size-limited file,
 * and a ring of recent messages kept as coloured text for an on-screen view. Init sets the
 * options, registers LogCallback with the engine log and creates fresh files; Release undoes the
 * registration and stops both outputs. LogCallback applies the level filter to the file alone,
 * while the ring has its own switch. One shared State holds everything, and helpers that take a
 * State& expect its lock to be held already.
 */
#include "core/CLogFile.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "core/DeviceLogger.h"
#include "core/LineFile.h"
#include "core/LineFileBudget.h"
#include "core/NiloText.h"
#include "core/RecentRing.h"
#include "core/TimeText.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace client {

namespace {

// The index is the Type stored in LogCacheItem, and GetGameLogs4Debug selects by the same numbers,
// so reordering the entries means changing both.
constexpr const char* kLogDebugFormats[] = {
    "<color='#ff0000'>[Error] {0} </color>\n",     "<color='#FFB90F'>[Assert] {0} </color>\n",
    "<color='#ffff00'>[Warning] {0} </color>\n",   "<color='#ffffff'>[Log] {0} </color>\n",
    "<color='#FF8247'>[Exception] {0} </color>\n", "<color='#8B8B00'>[Unknown] {0} </color>\n",
};

// Content is already formatted with its colour markup, so showing the cache is plain
// concatenation.
struct LogCacheItem {
  int Type = 0;
  std::string Content;
};

// Every field is guarded by `lock` (the file lock of the game log): messages come from any thread.
struct State {
  std::mutex lock;
  std::filesystem::path logDir;
  std::filesystem::path filePath;
  std::filesystem::path errorFlagFile;
  bool isToWriteLogFile = false;
  LogLevel writeLogLevel = LogLevel::None;
  bool cacheEnabled = false;
  RecentRing<LogCacheItem, CLogFile::MaxCacheCount> cache;
  engine::Log::HandlerId handler = 0;
  LineFileBudget budget{CLogFile::MaxFileBytes};
};

State& Shared() {
  static State state;
  return state;
}

LogLevel RequiredLevel(EngineLogKind kind) {
  switch (kind) {
    case EngineLogKind::Error:
    case EngineLogKind::Assert:
      return LogLevel::Error;
    case EngineLogKind::Warning:
      return LogLevel::Warning;
    case EngineLogKind::Log:
      return LogLevel::Log;
    case EngineLogKind::Exception:
      return LogLevel::Exception;
  }
  // Reached only by a value outside the listed kinds, which is possible because the engine's type
  // is cast to this enum.
  return LogLevel::All;
}

// Called with the lock held.
void WriteLogImp(State& state, std::string_view message) {
  // The path is empty before Init and after Release, and messages are dropped then.
  if (state.filePath.empty()) {
    return;
  }
  // Checked first to spare building a line that would not be written.
  if (state.budget.Full()) {
    return;
  }
  std::string line = TimeText::GeneralDateTime(TimeText::Clock::now());
  line += ": ";
  // The length of the time prefix is kept so that the size-limit notice can carry the same time as
  // the message it stands in for.
  const std::size_t stamp = line.size();
  line.append(message);
  state.budget.Append(state.filePath, line, [&] {
    return line.substr(0, stamp) +
           NiloText::FormatLocal("gamelog.txt reached its size limit of {0} bytes; later entries are dropped until "
                                 "the next start",
                                 state.budget.Limit());
  });
}

// The first `count` characters of UTF-8 text, never cutting one in half.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. For "aéb" with count 2,
    // the letters start at bytes 0, 1 and 3; at byte 3 two have been seen, so the first 3 bytes
    // are returned.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) {
        return text.substr(0, i);
      }
      ++seen;
    }
  }
  return text;
}

// Called with the lock held.
void CacheLog4Debug(State& state, int kind, std::string_view text) {
  // Keeps the index inside the six formats: a kind of 9 becomes 5 and is shown as [Unknown].
  const int type = std::clamp(kind, 0, 5);
  const FormatArg arg(FirstCharacters(text, CLogFile::MaxCachedCharacters));
  LogCacheItem& item = state.cache.Push();
  item.Type = type;
  // AppendFormat adds to the existing text, so whatever the slot held before has to go first.
  item.Content.clear();
  NiloText::AppendFormat(item.Content, kLogDebugFormats[type], std::span<const FormatArg>(&arg, 1));
}

// Called with the lock held; answers why the file could not be made, for the device log, which is
// written only after the lock is released (no lock is taken while another is held).
std::optional<std::string> CreateLogFiles(State& state, const std::filesystem::path& documentDirectory) {
  state.logDir = documentDirectory / "Logs";
  state.filePath = state.logDir / "gamelog.txt";
  state.errorFlagFile = state.logDir / "has-error";
  state.budget.Reset();
  try {
    // Removing a file that does not exist is no error, so a first start passes through here as
    // well.
    std::filesystem::remove(state.errorFlagFile);
    std::filesystem::remove(state.filePath);
    std::filesystem::create_directories(state.logDir);
    // Opening and closing creates the file empty and brings a write problem to light here, where
    // it can be reported.
    std::FILE* file = std::fopen(state.filePath.c_str(), "wb");
    if (file == nullptr) {
      throw std::system_error(errno, std::generic_category(), state.filePath.string());
    }
    std::fclose(file);
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string("CLogFile.Init error: ") + error.what();
  }
}

}  // namespace

bool CLogFile::IsIncluded(LogLevel level, EngineLogKind kind) { return LevelAdmits(level, RequiredLevel(kind)); }

void CLogFile::Init(const CLogFileSettings& settings) {
  State& state = Shared();
  {
    const std::lock_guard<std::mutex> lock(state.lock);
    state.isToWriteLogFile = settings.isToWriteLogFile;
    state.writeLogLevel = settings.writeLogLevel;
    // A limit of 0 in the settings selects the default MaxFileBytes.
    state.budget = LineFileBudget(settings.maxFileBytes != 0 ? settings.maxFileBytes : MaxFileBytes);
    // Init only ever switches the cache on; Release is what switches it off.
    if (settings.enableLogCache4Debug) {
      state.cacheEnabled = true;
    }
    state.cache.clear();
  }
  // A handler id of 0 means none is registered. Calling Init again keeps the existing handler, so
  // messages don't arrive twice.
  if (state.handler == 0) {
    state.handler = engine::Log::AddHandler(
        [](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
          LogCallback(condition, stackTrace, static_cast<EngineLogKind>(type));
        });
  }
  std::optional<std::string> failure;
  {
    const std::lock_guard<std::mutex> lock(state.lock);
    failure = CreateLogFiles(state, settings.documentDirectory);
    // Written right after the file is created and under the same lock, so no other message can
    // come before it.
    WriteLogImp(state, NiloText::FormatLocal("[systeminfo] {0}\n[applicationInfo] {1}", settings.deviceInfo,
                                             settings.applicationInfo));
  }
  if (failure) {
    DeviceLogger::Instance().WriteLog(*failure);
  }
}

void CLogFile::Release() {
  State& state = Shared();
  if (state.handler != 0) {
    engine::Log::RemoveHandler(state.handler);
    state.handler = 0;
  }
  const std::lock_guard<std::mutex> lock(state.lock);
  // A message that still arrives after this finds an empty path, and WriteLogImp drops it.
  state.filePath.clear();
  state.cache.clear();
  state.cacheEnabled = false;
}

void CLogFile::SetWriteLogLevel(LogLevel level) {
  const std::lock_guard<std::mutex> lock(Shared().lock);
  Shared().writeLogLevel = level;
}

void CLogFile::SetIsToWriteLogFile(bool on) {
  const std::lock_guard<std::mutex> lock(Shared().lock);
  Shared().isToWriteLogFile = on;
}

void CLogFile::LogCallback(std::string_view condition, std::string_view stackTrace, EngineLogKind kind) {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.lock);
  if (state.isToWriteLogFile && IsIncluded(state.writeLogLevel, kind)) {
    switch (kind) {
      case EngineLogKind::Error:
        WriteLogImp(state, NiloText::FormatLocal("[error] {0}:\n{1}", condition, stackTrace));
        break;
      case EngineLogKind::Warning:
        WriteLogImp(state, NiloText::FormatLocal("[warning] {0}", condition));
        break;
      case EngineLogKind::Log:
        WriteLogImp(state, condition);
        break;
      case EngineLogKind::Exception:
        WriteLogImp(state, NiloText::FormatLocal("[exception] {0}:\n{1}", condition, stackTrace));
        break;
      default:
        WriteLogImp(state, NiloText::FormatLocal("[unknownerror] {0}", condition));
        break;
    }
  }
  if (state.cacheEnabled) {
    const int type = static_cast<int>(kind);
    CacheLog4Debug(state, type, condition);
    // The stack trace becomes an entry of its own, so an error can use two places in the ring, and
    // each text is cut to the character limit separately.
    if (kind != EngineLogKind::Warning && kind != EngineLogKind::Log && !stackTrace.empty()) {
      CacheLog4Debug(state, type, stackTrace);
    }
  }
}

std::string CLogFile::GetGameLogs4Debug(int kind) {
  State& state = Shared();
  const std::lock_guard<std::mutex> lock(state.lock);
  // The requested kind is a filter number, not a stored type: 2 picks type 3 ([Log]), 3 picks type
  // 2 ([Warning]), and 4 picks types 0 and 4 ([Error] and [Exception]). Types 1 and 5 appear only
  // under filter 1, which takes everything.
  const auto selected = [kind](int type) {
    switch (kind) {
      case 1:
        return true;
      case 2:
        return type == 3;
      case 3:
        return type == 2;
      case 4:
        return type == 0 || type == 4;
      default:
        return false;
    }
  };
  std::string text;
  state.cache.ForEach([&](const LogCacheItem& item) {
    if (selected(item.Type)) {
      text += item.Content;
    }
  });
  return text;
}

std::filesystem::path CLogFile::FilePath() {
  // The path is copied while the lock is held, so the caller's value is unaffected by a later Init
  // or Release.
  const std::lock_guard<std::mutex> lock(Shared().lock);
  return Shared().filePath;
}

std::filesystem::path CLogFile::ErrorFlagFile() {
  const std::lock_guard<std::mutex> lock(Shared().lock);
  return Shared().errorFlagFile;
}

void CLogFile::ShowGameLogs4Debug(int kind, engine::SceneObject* textObject, engine::SceneObject* contentView) {
  {
    // The lock must be released before GetGameLogs4Debug is called: that function takes the same
    // mutex, which is not recursive, so holding it here would deadlock.
    State& state = Shared();
    const std::lock_guard<std::mutex> lock(state.lock);
    if (!state.cacheEnabled || state.cache.empty()) {
      return;
    }
  }
  const std::string logs = GetGameLogs4Debug(kind);
  auto* const text = textObject != nullptr ? textObject->GetComponent<engine::ui::Text>() : nullptr;
  if (text == nullptr) {
    return;
  }
  text->SetText(logs);
  if (contentView == nullptr) {
    return;
  }
  if (auto* const rect = dynamic_cast<engine::ui::RectTransform*>(&contentView->GetTransform())) {
    // Comes after SetText so that the preferred height belongs to the new text; a height of 300
    // sizes the content to 305.
    rect->SetSizeWithCurrentAnchors(1, text->PreferredHeight() + 5.0f);
  }
}

}  // namespace client
