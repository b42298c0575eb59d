// The "result.json" reader over arbitrary text: a document is read or refused with a reason, and
// nesting however deep never reaches the stack's end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/BuildJob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto job = client::BuildJob::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!job && error.empty()) std::abort();
  return 0;
}
