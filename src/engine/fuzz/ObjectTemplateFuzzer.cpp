// The object-template reader over arbitrary text. A refusal says why; a template that reads is
// written out and read back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ObjectTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto parsed = engine::ObjectTemplate::Parse(text, error);
  if (!parsed) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string written = parsed->ToJson();
  const auto reread = engine::ObjectTemplate::Parse(written, error);
  if (!reread || reread->ToJson() != written) {
    std::fprintf(stderr, "object template fuzzer: the written template does not read back: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
