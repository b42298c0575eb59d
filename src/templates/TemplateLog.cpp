/*
 * Formats template messages through the client's text formatter and passes them to its log.
 */
#include "TemplateLog.h"

#include "core/NiloDebuger.h"
#include "core/NiloText.h"

#include <vector>

namespace client {
// Arguments are numbered by position from zero: "{0}.data" with "Quest" gives "Quest.data".
std::string TemplateLog::Format(std::string_view format, std::initializer_list<std::string> args) {
  std::vector<FormatArg> list;
  list.reserve(args.size());
  for (const std::string& arg : args) {
    list.emplace_back(arg);
  }
  std::string out;
  NiloText::AppendFormat(out, format, list);
  return out;
}

void TemplateLog::Error(const std::string& text) { NiloDebuger::LogError(text); }

void TemplateLog::Warning(const std::string& text) { NiloDebuger::LogWarning(text); }

}  // namespace client
