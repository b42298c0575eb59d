// Feeds arbitrary streams, cut into arbitrary reads, to the reassembler and checks it against a
// one-pass parse of the whole stream: the same bodies in the same order, and the same verdict.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "session/MessageProcessUtil.h"
#include "session/WireFormat.h"

namespace {

struct WholeParse {
  std::vector<std::vector<std::uint8_t>> bodies;
  bool ok = true;
};

WholeParse ParseWhole(const std::span<const std::uint8_t> stream) {
  WholeParse parse;
  std::size_t at = 0;
  while (stream.size() - at >= 4) {
    const auto n = static_cast<std::uint32_t>(client::WireFormat::BytesToInt(stream, at));
    if (n > client::WireFormat::MAX_BODY_LENGTH) {
      parse.ok = false;
      return parse;
    }
    if (stream.size() - at - 4 < n) break;
    parse.bodies.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                              stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
    at += 4 + n;
  }
  return parse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte seeds the read sizes; the rest is the stream.
  unsigned seed = data[0];
  const std::span<const std::uint8_t> stream(data + 1, size - 1);

  client::DataToken token;
  WholeParse pieces;
  std::size_t at = 0;
  while (at < stream.size() && pieces.ok) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t read = std::min<std::size_t>(1 + (seed >> 16) % 64, stream.size() - at);
    auto result = client::MessageProcessUtil::TryReadMessage(token, stream.subspan(at, read));
    for (auto& body : result.Bodies) pieces.bodies.push_back(std::move(body));
    pieces.ok = result.Ok;
    at += read;
  }
  const WholeParse whole = ParseWhole(stream);
  if (pieces.ok != whole.ok || pieces.bodies != whole.bodies) std::abort();
  return 0;
}
