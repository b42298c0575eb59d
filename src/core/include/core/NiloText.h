// The client's text helpers: composite formatting ("{0}", "{1,-6}", "{2:F2}") and the shared
// builders that main-thread code fills instead of allocating its own.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FormatArg.h"

namespace client {

class NiloText {
 public:
  // The shared builder, emptied (main thread only; take its text before anyone asks again).
  static std::string& GetStringBuilder();
  // The shared builder holding `text`.
  static std::string& GetStringBuilder(std::string_view text);
  // The shared list of texts, emptied.
  static std::vector<std::string>& GetStringList();

  // Formats through the shared format builder (main thread only) and returns the text.
  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatList(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
  static std::string FormatList(std::string_view format, std::span<const FormatArg> args);

  // Thread-safe formatting into the caller's own buffer (the loggers use this from any thread).
  static void AppendFormat(std::string& out, std::string_view format,
                           std::span<const FormatArg> args);
  template <class... Args>
  static std::string FormatLocal(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    std::string out;
    AppendFormat(out, format, std::span<const FormatArg>(list, sizeof...(Args)));
    return out;
  }

  // One value as "{0:<valueFormat>}" would print it.
  static void AppendValue(std::string& out, const FormatArg& arg, std::string_view valueFormat);
};

}  // namespace client
