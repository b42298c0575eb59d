// The movie-header reader over arbitrary files. A refusal says why; a header that reads is
// written into a file of our own and read back to the same length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/video/Mp4Header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const auto header = engine::video::ReadMp4MovieHeader(in, error);
  if (!header) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> written = engine::video::WriteMp4MovieHeader(*header);
  std::istringstream again(std::string(written.begin(), written.end()));
  const auto reread = engine::video::ReadMp4MovieHeader(again, error);
  if (!reread || reread->timescale != header->timescale || reread->duration != header->duration) {
    std::fprintf(stderr, "mp4 header fuzzer: the written header does not read back: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
