// The one place where the template layer formats and writes its messages, so every store reports
// with the same texts through the client's log.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace client {

class TemplateLog {
 public:
  // "{0}", "{1}" ... replaced by the arguments; other text is kept as it is.
  static std::string Format(std::string_view format, std::initializer_list<std::string> args);

  // Writes an error through the client's log.
  static void Error(const std::string& text);
  // Warnings go to the client's warning channel, which writes them only when the level asks.
  static void Warning(const std::string& text);
};

}  // namespace client
