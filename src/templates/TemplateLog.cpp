#include "TemplateLog.h"

#include "core/NiloDebuger.h"
#include "core/NiloText.h"

#include <vector>

namespace client {
namespace {

TemplateLog::Sink& ErrorSink() {
  static TemplateLog::Sink sink;
  return sink;
}

}  // namespace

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

void TemplateLog::Error(const std::string& text) {
  if (ErrorSink()) {
    ErrorSink()(text);
    return;
  }
  NiloDebuger::LogError(text);
}

void TemplateLog::Warning(const std::string& text) { NiloDebuger::LogWarning(text); }

void TemplateLog::SetErrorSink(Sink sink) { ErrorSink() = std::move(sink); }

}  // namespace client
