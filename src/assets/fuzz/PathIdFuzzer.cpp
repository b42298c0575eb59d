// The "PATHID.dat" line reader over arbitrary text. The lines it gives, with the ends it skipped,
// are the whole text in order; no line holds a line end; a split line's bundle name holds no comma
// and the two fields start the line as written.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/PathIdReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  client::PathIdReader reader(text);
  std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  std::size_t lines = 0;
  while (const auto line = reader.NextLine()) {
    if (++lines > size + 1) std::abort();
    if (line->data() != text.data() + at) std::abort();  // nothing skipped but line ends
    if (line->find_first_of("\r\n") != std::string_view::npos) std::abort();
    at += line->size();
    if (at < size && text[at] == '\r') ++at;
    if (at < size && text[at] == '\n') ++at;
    if (const auto fields = client::PathIdReader::SplitLine(*line)) {
      if (fields->first.find(',') != std::string_view::npos) std::abort();
      if (fields->first.data() != line->data() || fields->second.data() != line->data() + fields->first.size() + 1)
        std::abort();
      if (fields->second.find(',') != std::string_view::npos) std::abort();
    }
  }
  if (at != size) std::abort();
  return 0;
}
