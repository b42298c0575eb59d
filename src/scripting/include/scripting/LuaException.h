// Errors that carry a Lua failure out to host code: a Lua error raised inside a call or a chunk
// becomes a LuaScriptException, which the frame loop and the start-up chain catch and log.
#pragma once

#include <stdexcept>
#include <string>

namespace client {

// The bridge's own failures: stack overflow and errors outside every protected call.
class LuaException : public std::runtime_error {
 public:
  LuaException() : std::runtime_error("") {}
  explicit LuaException(const std::string& message) : std::runtime_error(message) {}
};

// A Lua error with the Lua message (and its traceback text when the call had a handler).
class LuaScriptException : public LuaException {
 public:
  LuaScriptException(const std::string& message, std::string source)
      : LuaException(message), source_(std::move(source)) {}
  // An error that came from a host exception rather than from Lua code.
  LuaScriptException(const std::exception& inner, std::string source)
      : LuaException(inner.what()), isNet_(true), source_(std::move(source)) {}

  bool IsNetException() const { return isNet_; }
  const std::string& Source() const { return source_; }
  // "LuaScriptException: <source><message>", as the logs print it.
  std::string ToString() const { return "LuaScriptException: " + source_ + what(); }

 private:
  bool isNet_ = false;
  std::string source_;
};

}  // namespace client
